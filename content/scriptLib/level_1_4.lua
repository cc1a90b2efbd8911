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
        {kind = "business", size = 2, arrival = 2, queue = 1}, {kind = "regular", size = 2, arrival = 4, queue = 2},
        {kind = "student", size = 3, arrival = 9, queue = 1}, {kind = "granny", size = 1, arrival = 13, queue = 2},
        {kind = "business", size = 4, arrival = 18, queue = 1}, {kind = "grump", size = 1, arrival = 24, queue = 2},
        {kind = "grump", size = 2, arrival = 30, queue = 1}, {kind = "student", size = 2, arrival = 36, queue = 2},
        {kind = "business", size = 3, arrival = 42, queue = 1}, {kind = "regular", size = 5, arrival = 48, queue = 2},
        {kind = "granny", size = 5, arrival = 52, queue = 1}, {kind = "student", size = 4, arrival = 62, queue = 2},
        {kind = "business", size = 2, arrival = 70, queue = 1}, {kind = "grump", size = 2, arrival = 78, queue = 2},
        {kind = "grump", size = 3, arrival = 86, queue = 1}, {kind = "student", size = 1, arrival = 94, queue = 2},
        {kind = "business", size = 2, arrival = 102, queue = 1}, {kind = "granny", size = 2, arrival = 110, queue = 2},
    },
    -- The Murga: the kind of guest it comes for and the earliest time (seconds) it may come.
    murga = {{type = "business", time = 30}, {type = "business", time = 95}},
}
