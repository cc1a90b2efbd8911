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
        {kind = "grump", size = 1, arrival = 2, queue = 1}, {kind = "child", size = 5, arrival = 3, queue = 2},
        {kind = "regular", size = 2, arrival = 10, queue = 1}, {kind = "grump", size = 2, arrival = 16, queue = 2},
        {kind = "granny", size = 2, arrival = 21, queue = 1}, {kind = "child", size = 4, arrival = 22, queue = 2},
        {kind = "business", size = 2, arrival = 30, queue = 1}, {kind = "critic", size = 2, arrival = 38, queue = 2},
        {kind = "grump", size = 1, arrival = 45, queue = 1}, {kind = "child", size = 5, arrival = 46, queue = 2},
        {kind = "regular", size = 2, arrival = 54, queue = 1}, {kind = "student", size = 2, arrival = 55, queue = 2},
        {kind = "child", size = 4, arrival = 56, queue = 1}, {kind = "grump", size = 1, arrival = 66, queue = 2},
        {kind = "child", size = 5, arrival = 67, queue = 1}, {kind = "grump", size = 1, arrival = 78, queue = 2},
        {kind = "child", size = 4, arrival = 88, queue = 1}, {kind = "critic", size = 1, arrival = 96, queue = 2},
    },
}
