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
        {"grump", 2, 2, 1}, {"student", 2, 3, 2}, {"child", 3, 8, 1}, {"critic", 1, 12, 2},
        {"business", 2, 17, 1}, {"student", 4, 22, 2}, {"grump", 1, 28, 1}, {"child", 2, 33, 2},
        {"regular", 5, 39, 1}, {"critic", 2, 45, 2}, {"student", 3, 51, 1}, {"grump", 2, 57, 2},
        {"child", 4, 63, 1}, {"business", 2, 69, 2}, {"granny", 2, 76, 1}, {"student", 2, 83, 2},
        {"critic", 1, 90, 1}, {"regular", 3, 97, 2},
    },
}
