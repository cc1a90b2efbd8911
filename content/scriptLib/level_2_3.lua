-- Stone Cellar, the long night: no clock, three lives, and the table-swap spell to part neighbours
-- who cannot stand each other.
return {
    restaurant = 2, number = 3,
    title = "level.2.3.title",
    targetScore = 2060,
    lives = 3,
    spells = {"patience", "speed", "raincheck", "zombify", "tableswap"},
    tables = {
        {id = 1, capacity = 4, x = 400, y = 310}, {id = 2, capacity = 2, x = 620, y = 310},
        {id = 3, capacity = 4, x = 850, y = 320}, {id = 4, capacity = 2, x = 400, y = 550},
        {id = 5, capacity = 6, x = 640, y = 560}, {id = 6, capacity = 4, x = 870, y = 560},
    },
    neighbours = {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}},
    bookings = {
        {kind = "grump", size = 2, arrival = 2, queue = 1}, {kind = "student", size = 2, arrival = 3, queue = 2},
        {kind = "child", size = 3, arrival = 8, queue = 1}, {kind = "critic", size = 1, arrival = 12, queue = 2},
        {kind = "business", size = 2, arrival = 17, queue = 1}, {kind = "student", size = 4, arrival = 22, queue = 2},
        {kind = "grump", size = 1, arrival = 28, queue = 1}, {kind = "child", size = 2, arrival = 33, queue = 2},
        {kind = "regular", size = 5, arrival = 39, queue = 1}, {kind = "critic", size = 2, arrival = 45, queue = 2},
        {kind = "student", size = 3, arrival = 51, queue = 1}, {kind = "grump", size = 2, arrival = 57, queue = 2},
        {kind = "child", size = 4, arrival = 63, queue = 1}, {kind = "business", size = 2, arrival = 69, queue = 2},
        {kind = "granny", size = 2, arrival = 76, queue = 1}, {kind = "student", size = 2, arrival = 83, queue = 2},
        {kind = "critic", size = 1, arrival = 90, queue = 1}, {kind = "regular", size = 3, arrival = 97, queue = 2},
    },
}
