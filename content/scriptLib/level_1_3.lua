-- Lamplight Diner, the busy night: no clock, three lives. Every group that walks out costs a life;
-- the night is over when the last group has gone. The speed spell joins patience.
return {
    restaurant = 1, number = 3,
    title = "level.1.3.title",
    targetScore = 3600,
    lives = 3,
    spells = {"patience", "speed"},
    tables = {
        {id = 1, capacity = 2, x = 400, y = 320}, {id = 2, capacity = 2, x = 620, y = 320},
        {id = 3, capacity = 4, x = 850, y = 330}, {id = 4, capacity = 4, x = 450, y = 570},
        {id = 5, capacity = 6, x = 760, y = 560},
    },
    neighbours = {{1, 2}, {2, 3}, {4, 5}, {1, 4}, {2, 4}, {3, 5}},
    bookings = {
        {kind = "regular", size = 2, arrival = 2, queue = 1}, {kind = "student", size = 2, arrival = 4, queue = 2},
        {kind = "business", size = 3, arrival = 9, queue = 1}, {kind = "granny", size = 1, arrival = 14, queue = 2},
        {kind = "grump", size = 1, arrival = 19, queue = 1}, {kind = "grump", size = 2, arrival = 24, queue = 2},
        {kind = "student", size = 2, arrival = 30, queue = 1}, {kind = "business", size = 2, arrival = 35, queue = 2},
        {kind = "regular", size = 5, arrival = 41, queue = 1}, {kind = "granny", size = 2, arrival = 47, queue = 2},
        {kind = "student", size = 3, arrival = 53, queue = 1}, {kind = "grump", size = 2, arrival = 59, queue = 2},
        {kind = "grump", size = 1, arrival = 65, queue = 1}, {kind = "business", size = 4, arrival = 71, queue = 2},
        {kind = "student", size = 2, arrival = 77, queue = 1}, {kind = "regular", size = 2, arrival = 84, queue = 2},
        {kind = "granny", size = 2, arrival = 90, queue = 1}, {kind = "regular", size = 3, arrival = 96, queue = 2},
        {kind = "business", size = 2, arrival = 102, queue = 1}, {kind = "regular", size = 2, arrival = 108, queue = 2},
        {kind = "granny", size = 4, arrival = 114, queue = 1}, {kind = "regular", size = 2, arrival = 120, queue = 2},
    },
}
