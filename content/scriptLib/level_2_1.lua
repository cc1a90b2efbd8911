-- Stone Cellar, first evening: parties of children, critics who hate noise and grumps who hate it more.
return {
    restaurant = 2, number = 1,
    title = "level.2.1.title",
    targetScore = 2810,
    totalTime = 140,
    spells = {"patience", "speed", "raincheck"},
    tables = {
        {id = 1, capacity = 4, x = 420, y = 320}, {id = 2, capacity = 2, x = 640, y = 320},
        {id = 3, capacity = 2, x = 860, y = 330}, {id = 4, capacity = 6, x = 480, y = 570},
        {id = 5, capacity = 2, x = 800, y = 570},
    },
    neighbours = {{1, 2}, {2, 3}, {4, 5}, {1, 4}, {2, 4}, {3, 5}},
    bookings = {
        {"grump", 1, 2, 1}, {"child", 5, 3, 2}, {"regular", 2, 10, 1}, {"grump", 2, 16, 2},
        {"granny", 2, 21, 1}, {"child", 4, 22, 2}, {"business", 2, 30, 1}, {"critic", 2, 38, 2},
        {"grump", 1, 45, 1}, {"child", 5, 46, 2}, {"regular", 2, 54, 1}, {"student", 2, 55, 2},
        {"child", 4, 56, 1}, {"grump", 1, 66, 2}, {"child", 5, 67, 1}, {"grump", 1, 78, 2},
        {"child", 4, 88, 1}, {"critic", 1, 96, 2},
    },
}
