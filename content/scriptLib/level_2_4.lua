-- Stone Cellar, the grand finale: every spell, the busiest schedule of the series and the Murga
-- twice, first for the students, then for the critics.
return {
    restaurant = 2, number = 4,
    title = "level.2.4.title",
    targetScore = 1840,
    totalTime = 180,
    spells = {"patience", "speed", "raincheck", "zombify", "tableswap"},
    tables = {
        {id = 1, capacity = 2, x = 400, y = 310}, {id = 2, capacity = 4, x = 620, y = 310},
        {id = 3, capacity = 4, x = 850, y = 320}, {id = 4, capacity = 2, x = 400, y = 550},
        {id = 5, capacity = 6, x = 640, y = 560}, {id = 6, capacity = 2, x = 870, y = 560},
    },
    neighbours = {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}},
    bookings = {
        {"student", 2, 2, 1}, {"critic", 2, 3, 2}, {"grump", 1, 7, 1}, {"child", 3, 11, 2},
        {"student", 4, 16, 1}, {"business", 2, 21, 2}, {"critic", 1, 26, 1}, {"regular", 2, 31, 2},
        {"child", 5, 37, 1}, {"student", 2, 43, 2}, {"grump", 2, 49, 1}, {"critic", 3, 55, 2},
        {"granny", 2, 61, 1}, {"student", 3, 67, 2}, {"child", 2, 73, 1}, {"business", 4, 79, 2},
        {"critic", 2, 86, 1}, {"regular", 1, 93, 2}, {"student", 2, 100, 1}, {"granny", 3, 108, 2},
    },
    murga = {{type = "student", time = 30}, {type = "critic", time = 100}},
}
