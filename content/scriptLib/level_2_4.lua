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
        {kind = "student", size = 2, arrival = 2, queue = 1}, {kind = "critic", size = 2, arrival = 3, queue = 2},
        {kind = "grump", size = 1, arrival = 7, queue = 1}, {kind = "child", size = 3, arrival = 11, queue = 2},
        {kind = "student", size = 4, arrival = 16, queue = 1}, {kind = "business", size = 2, arrival = 21, queue = 2},
        {kind = "critic", size = 1, arrival = 26, queue = 1}, {kind = "regular", size = 2, arrival = 31, queue = 2},
        {kind = "child", size = 5, arrival = 37, queue = 1}, {kind = "student", size = 2, arrival = 43, queue = 2},
        {kind = "grump", size = 2, arrival = 49, queue = 1}, {kind = "critic", size = 3, arrival = 55, queue = 2},
        {kind = "granny", size = 2, arrival = 61, queue = 1}, {kind = "student", size = 3, arrival = 67, queue = 2},
        {kind = "child", size = 2, arrival = 73, queue = 1}, {kind = "business", size = 4, arrival = 79, queue = 2},
        {kind = "critic", size = 2, arrival = 86, queue = 1}, {kind = "regular", size = 1, arrival = 93, queue = 2},
        {kind = "student", size = 2, arrival = 100, queue = 1}, {kind = "granny", size = 3, arrival = 108, queue = 2},
    },
    murga = {{type = "student", time = 30}, {type = "critic", time = 100}},
}
