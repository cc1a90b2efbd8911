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
    -- Groups: kind, size, arrival (seconds into the shift), queue.
    bookings = {
        {"regular", 2, 2, 1}, {"granny", 1, 6, 2}, {"student", 3, 14, 1}, {"business", 2, 22, 2},
        {"regular", 4, 30, 1}, {"student", 2, 40, 2}, {"granny", 2, 50, 1}, {"business", 5, 60, 2},
        {"regular", 1, 70, 1}, {"student", 4, 80, 2}, {"grump", 1, 90, 1}, {"granny", 2, 98, 2},
    },
}
