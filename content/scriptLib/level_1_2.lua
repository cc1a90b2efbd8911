-- Lamplight Diner, second evening: a fifth table, the first grumps (who pick fights with students)
-- and the patience spell.
return {
    restaurant = 1, number = 2,
    title = "level.1.2.title",
    targetScore = 2430,
    totalTime = 140,
    spells = {"patience"},
    tables = {
        {id = 1, capacity = 2, x = 400, y = 320}, {id = 2, capacity = 4, x = 620, y = 320},
        {id = 3, capacity = 4, x = 850, y = 330}, {id = 4, capacity = 2, x = 420, y = 570},
        {id = 5, capacity = 6, x = 700, y = 560},
    },
    neighbours = {{1, 2}, {2, 3}, {4, 5}, {1, 4}, {2, 5}, {3, 5}},
    bookings = {
        {kind = "regular", size = 2, arrival = 2, queue = 1}, {kind = "grump", size = 1, arrival = 5, queue = 2},
        {kind = "student", size = 3, arrival = 10, queue = 1}, {kind = "business", size = 2, arrival = 16, queue = 2},
        {kind = "student", size = 4, arrival = 22, queue = 1}, {kind = "grump", size = 1, arrival = 30, queue = 2},
        {kind = "student", size = 2, arrival = 38, queue = 1}, {kind = "grump", size = 2, arrival = 46, queue = 2},
        {kind = "business", size = 5, arrival = 54, queue = 1}, {kind = "student", size = 1, arrival = 62, queue = 2},
        {kind = "student", size = 4, arrival = 70, queue = 1}, {kind = "grump", size = 2, arrival = 78, queue = 2},
        {kind = "regular", size = 3, arrival = 88, queue = 1}, {kind = "grump", size = 1, arrival = 96, queue = 2},
        {kind = "student", size = 2, arrival = 104, queue = 1},
    },
}
