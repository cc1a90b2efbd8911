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
        {"regular", 2, 2, 1}, {"student", 2, 4, 2}, {"business", 3, 9, 1}, {"granny", 1, 14, 2},
        {"grump", 1, 19, 1}, {"grump", 2, 24, 2}, {"student", 2, 30, 1}, {"business", 2, 35, 2},
        {"regular", 5, 41, 1}, {"granny", 2, 47, 2}, {"student", 3, 53, 1}, {"grump", 2, 59, 2},
        {"grump", 1, 65, 1}, {"business", 4, 71, 2}, {"student", 2, 77, 1}, {"regular", 2, 84, 2},
        {"granny", 2, 90, 1}, {"regular", 3, 96, 2}, {"business", 2, 102, 1}, {"regular", 2, 108, 2},
        {"granny", 4, 114, 1}, {"regular", 2, 120, 2},
    },
}
