-- Lamplight Diner, the last evening: six tables, the rain-check spell, and the Murga, who comes for
-- the business guests twice. Cure their tables before it strikes.
return {
    restaurant = 1, number = 4,
    title = "level.1.4.title",
    targetScore = 1980,
    totalTime = 160,
    spells = {"patience", "speed", "raincheck"},
    tables = {
        {id = 1, capacity = 2, x = 400, y = 310}, {id = 2, capacity = 4, x = 620, y = 310},
        {id = 3, capacity = 2, x = 850, y = 320}, {id = 4, capacity = 2, x = 400, y = 550},
        {id = 5, capacity = 6, x = 640, y = 560}, {id = 6, capacity = 2, x = 870, y = 560},
    },
    neighbours = {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}},
    bookings = {
        {"business", 2, 2, 1}, {"regular", 2, 4, 2}, {"student", 3, 9, 1}, {"granny", 1, 13, 2},
        {"business", 4, 18, 1}, {"grump", 1, 24, 2}, {"grump", 2, 30, 1}, {"student", 2, 36, 2},
        {"business", 3, 42, 1}, {"regular", 5, 48, 2}, {"granny", 5, 52, 1}, {"student", 4, 62, 2},
        {"business", 2, 70, 1}, {"grump", 2, 78, 2}, {"grump", 3, 86, 1}, {"student", 1, 94, 2},
        {"business", 2, 102, 1}, {"granny", 2, 110, 2},
    },
    -- The Murga: the kind of guest it comes for and the earliest time (seconds) it may come.
    murga = {{type = "business", time = 30}, {type = "business", time = 95}},
}
