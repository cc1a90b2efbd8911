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
        {"regular", 2, 2, 1}, {"grump", 1, 5, 2}, {"student", 3, 10, 1}, {"business", 2, 16, 2},
        {"student", 4, 22, 1}, {"grump", 1, 30, 2}, {"student", 2, 38, 1}, {"grump", 2, 46, 2},
        {"business", 5, 54, 1}, {"student", 1, 62, 2}, {"student", 4, 70, 1}, {"grump", 2, 78, 2},
        {"regular", 3, 88, 1}, {"grump", 1, 96, 2}, {"student", 2, 104, 1},
    },
}
