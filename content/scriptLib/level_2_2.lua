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
        {"critic", 2, 2, 1}, {"child", 3, 4, 2}, {"grump", 1, 9, 1}, {"grump", 2, 14, 2},
        {"child", 4, 19, 1}, {"critic", 1, 25, 2}, {"student", 2, 31, 1}, {"business", 3, 37, 2},
        {"child", 2, 43, 1}, {"grump", 2, 54, 2}, {"regular", 5, 56, 1}, {"critic", 2, 63, 2},
        {"student", 3, 70, 1}, {"granny", 2, 84, 2}, {"child", 4, 86, 1}, {"critic", 1, 94, 2},
        {"grump", 2, 102, 1},
    },
    murga = {{type = "critic", time = 40}},
}
