-- The demo level's plan: the restaurant's layout, the kinds of guests and the evening's bookings.
-- Shared by the level layer and its result dialog (each layer gets its own copy).
local config = {}

config.name = "demo"
config.targetScore = 1200
config.totalTime = 180          -- seconds of the shift
config.queueLength = 5          -- groups a queue holds

-- The two queue lanes on the carpet: x of the lane, feet of the first group, step to the next.
config.queues = {
    {id = 1, x = 82, front = 268, step = 86, left = 22, right = 142},
    {id = 2, x = 202, front = 268, step = 86, left = 142, right = 262},
}
config.queueTop, config.queueBottom = 196, 664
config.door = {x = 94, y = 790}

-- Tables: capacity, centre and the picture in the table sheet (128 x 128 cells: two, four and six
-- seats). Seats are the chairs drawn by the art generator, relative to the table's centre.
config.seats = {
    [2] = {{-46, 0}, {46, 0}},
    [4] = {{-48, -17}, {48, -17}, {-48, 17}, {48, 17}},
    [6] = {{-46, -34}, {46, -34}, {-46, 0}, {46, 0}, {-46, 34}, {46, 34}},
}
config.tableCell = {[2] = 0, [4] = 1, [6] = 2}
config.tables = {
    {id = 1, capacity = 2, x = 430, y = 320},
    {id = 2, capacity = 4, x = 700, y = 320},
    {id = 3, capacity = 2, x = 430, y = 570},
    {id = 4, capacity = 6, x = 720, y = 560},
}
-- Tables next to each other: a guest may be bothered by the guests at a neighbouring table.
config.neighbours = {{1, 2}, {3, 4}, {1, 3}, {2, 4}}

-- The kitchen counter: the order window ("ko") and the pick-up counter ("kf"), with the spots
-- where the waiter stands at each.
config.kitchen = {
    order = {left = 540, right = 760, top = 48, bottom = 176, spotX = 650, spotY = 214},
    food = {left = 772, right = 1014, top = 48, bottom = 176, spotX = 890, spotY = 214},
}
config.rolloHome = {x = 950, y = 716}

-- Kinds of guests: row in the people sheet, the text shown when Rollo grabs one out of a fight
-- (a translation key, or empty), then the eight timings of the simulation: queue, ordering, food
-- and paying patience intervals, neighbour grace time, initial satisfaction, menu reading time and
-- eating time.
config.guests = {
    {name = "regular", row = 0, grab = "", times = {14, 14, 16, 14, 8, 80, 4, 8}},
    {name = "student", row = 1, grab = "level.grab.student", times = {12, 12, 14, 12, 8, 70, 3, 6}},
    {name = "business", row = 2, grab = "", times = {10, 10, 12, 10, 6, 80, 5, 7}},
    {name = "granny", row = 3, grab = "", times = {18, 16, 18, 16, 10, 100, 6, 10}},
    {name = "grump", row = 4, grab = "level.grab.grump", times = {10, 9, 11, 9, 5, 60, 4, 7}},
}
-- Grumps cannot stand students at the next table.
config.attractions = {{"grump", "student", -0.5}}

-- Shop items at rank 0: normal shoes, no lightning rod, and the spells' own tuning (a cool-down of 0
-- and a patience bonus below 0 fall back to the tuning values).
config.items = {
    {"shoes", 1.0}, {"lightning_rod", 0.0}, {"patience", -1.0}, {"raincheck", 0.0}, {"speed", 0.0},
    {"tableswap", 0.0}, {"zombify", 0.0},
}

-- The evening's groups: id, kind, size, arrival (seconds) and queue.
config.bookings = {
    {1, "regular", 2, 2, 1}, {2, "granny", 1, 6, 2}, {3, "student", 3, 14, 1}, {4, "business", 2, 22, 2},
    {5, "regular", 4, 30, 1}, {6, "grump", 1, 38, 2}, {7, "student", 2, 46, 1}, {8, "granny", 2, 55, 2},
    {9, "business", 5, 64, 1}, {10, "regular", 1, 72, 2}, {11, "student", 4, 80, 1}, {12, "grump", 2, 90, 2},
    {13, "regular", 3, 100, 1}, {14, "business", 2, 110, 2}, {15, "granny", 3, 118, 1},
}

return config
