-- Lamplight Diner, first evening: four tables, friendly guests, no spells yet.
return {
    restaurant = 1, number = 1,
    title = "level.1.1.title",
    targetScore = 2130,
    totalTime = 120,
    spells = {},
    tables = {
        {id = 1, capacity = 2, x = 430, y = 320}, {id = 2, capacity = 4, x = 700, y = 320},
        {id = 3, capacity = 2, x = 430, y = 570}, {id = 4, capacity = 6, x = 720, y = 560},
    },
    neighbours = {{1, 2}, {3, 4}, {1, 3}, {2, 4}},
    -- The groups booked: their kind of guest, how many they are, when they arrive (seconds into
    -- the shift) and the queue they join.
    bookings = {
        {kind = "regular", size = 2, arrival = 2, queue = 1}, {kind = "granny", size = 1, arrival = 6, queue = 2},
        {kind = "student", size = 3, arrival = 14, queue = 1}, {kind = "business", size = 2, arrival = 22, queue = 2},
        {kind = "regular", size = 4, arrival = 30, queue = 1}, {kind = "student", size = 2, arrival = 40, queue = 2},
        {kind = "granny", size = 2, arrival = 50, queue = 1}, {kind = "business", size = 5, arrival = 60, queue = 2},
        {kind = "regular", size = 1, arrival = 70, queue = 1}, {kind = "student", size = 4, arrival = 80, queue = 2},
        {kind = "grump", size = 1, arrival = 90, queue = 1}, {kind = "granny", size = 2, arrival = 98, queue = 2},
    },
}
