-- Stone Cellar, the full house: six tables, the zombify spell, and the Murga hunting critics.
return {
    restaurant = 2, number = 2,
    title = "level.2.2.title",
    targetScore = 1770,
    totalTime = 160,
    spells = {"patience", "speed", "raincheck", "zombify"},
    tables = {
        {id = 1, capacity = 2, x = 400, y = 310}, {id = 2, capacity = 4, x = 620, y = 310},
        {id = 3, capacity = 4, x = 850, y = 320}, {id = 4, capacity = 2, x = 400, y = 550},
        {id = 5, capacity = 6, x = 640, y = 560}, {id = 6, capacity = 2, x = 870, y = 560},
    },
    neighbours = {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}},
    bookings = {
        {kind = "critic", size = 2, arrival = 2, queue = 1}, {kind = "child", size = 3, arrival = 4, queue = 2},
        {kind = "grump", size = 1, arrival = 9, queue = 1}, {kind = "grump", size = 2, arrival = 14, queue = 2},
        {kind = "child", size = 4, arrival = 19, queue = 1}, {kind = "critic", size = 1, arrival = 25, queue = 2},
        {kind = "student", size = 2, arrival = 31, queue = 1}, {kind = "business", size = 3, arrival = 37, queue = 2},
        {kind = "child", size = 2, arrival = 43, queue = 1}, {kind = "grump", size = 2, arrival = 54, queue = 2},
        {kind = "regular", size = 5, arrival = 56, queue = 1}, {kind = "critic", size = 2, arrival = 63, queue = 2},
        {kind = "student", size = 3, arrival = 70, queue = 1}, {kind = "granny", size = 2, arrival = 84, queue = 2},
        {kind = "child", size = 4, arrival = 86, queue = 1}, {kind = "critic", size = 1, arrival = 94, queue = 2},
        {kind = "grump", size = 2, arrival = 102, queue = 1},
    },
    murga = {{type = "critic", time = 40}},
}
