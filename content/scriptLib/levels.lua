-- The series of levels and what the run was started with. A level is a data file of its own
-- (level_<restaurant>_<number>.lua); adding one to the series is adding its file and a line here.
-- Which level is being played is kept by the game (client.setCurrentLevel), so every layer sees it.
local levels = {}

levels.series = {
    {restaurant = 1, number = 1, file = "level_1_1"}, {restaurant = 1, number = 2, file = "level_1_2"},
    {restaurant = 1, number = 3, file = "level_1_3"}, {restaurant = 1, number = 4, file = "level_1_4"},
    {restaurant = 2, number = 1, file = "level_2_1"}, {restaurant = 2, number = 2, file = "level_2_2"},
    {restaurant = 2, number = 3, file = "level_2_3"}, {restaurant = 2, number = 4, file = "level_2_4"},
}
levels.restaurants = {1, 2}
-- The spells in the order of the spell bar (and of the cells of the spell pictures).
levels.spellOrder = {"speed", "zombify", "patience", "raincheck", "tableswap"}

local function option(name) return core.getCommandLineOption(name) end

-- --timescale=F plays every level with all its durations multiplied by F and its speeds divided by
-- it (the same bookings and points, only faster; a few durations of the simulation do not scale, so a
-- scaled evening is harder). 1 when not given or invalid.
function levels.timeScale()
    local value = tonumber(option("timescale"))
    if value and value > 0.01 and value <= 1 then return value end
    return 1
end

-- --autoplay=1 lets the computer play (a fair player that uses only clicks); --autoplay=bad plays
-- carelessly (seats anywhere, ignores fights and spells); --autoplay=human plays at a person's pace
-- (--autoplay-seed=N picks its random source, 1 by default). "" when off.
function levels.autoplay()
    local value = option("autoplay")
    if value == "" or value == "0" then return "" end
    return value
end

function levels.autoplaySeed()
    local value = tonumber(option("autoplay-seed"))
    return value and value >= 1 and math.floor(value) or 1
end

-- --level=R-N starts the run in that level (restaurant R, level N) instead of the start screen.
function levels.startLevel()
    local r, n = option("level"):match("^(%d+)%-(%d+)$")
    if r then return levels.index(tonumber(r), tonumber(n)) end
end

-- --shots=DIR: the level writes screenshots of its start, of spells and of the Murga into DIR.
function levels.shotFolder() return option("shots") end

function levels.index(restaurant, number)
    for i, entry in ipairs(levels.series) do
        if entry.restaurant == restaurant and entry.number == number then return i end
    end
end

-- The level's data with its restaurant's, or nil for a place outside the series.
function levels.load(index)
    local entry = levels.series[index]
    if not entry then return nil end
    local data = require(entry.file)
    local level = {index = index}
    for key, value in pairs(require("restaurant_" .. entry.restaurant)) do level[key] = value end
    for key, value in pairs(data) do level[key] = value end
    level.restaurantId = entry.restaurant
    return level
end

function levels.current()
    local restaurant, number = client.getCurrentLevel()
    return levels.index(restaurant, number) or 1
end

function levels.choose(index)
    local entry = levels.series[index]
    client.setCurrentLevel(entry.restaurant, entry.number)
end

-- Won levels keep their score board (client.setLevelScore; the save slot keeps it); the first level of each
-- restaurant is always open, the others once the one before is won.
function levels.won(index)
    local entry = levels.series[index]
    return entry ~= nil and client.getLevelScore(entry.restaurant, entry.number) ~= nil
end
function levels.open(index)
    local entry = levels.series[index]
    if not entry then return false end
    return entry.number == 1 or levels.won(index - 1)
end

-- What is wrong with a level's data, as messages (none for a good level): the level script logs
-- them, and the tests check the whole series with it.
function levels.problems(level)
    local kinds = require("guest_kinds")
    local found = {}
    local function problem(text) found[#found + 1] = text end
    local entry = levels.series[level.index]
    if not entry or entry.restaurant ~= level.restaurant or entry.number ~= level.number then
        problem("its restaurant and number differ from its place in the series")
    end
    if type(level.targetScore) ~= "number" or level.targetScore <= 0 then problem("no target score") end
    if (level.totalTime == nil) == (level.lives == nil) then problem("needs either a shift length or lives") end
    local tables, biggest = {}, 0
    for i, t in ipairs(level.tables or {}) do
        if type(t.id) ~= "number" or t.id < 1 or t.id > 9 or tables[t.id] then problem("table " .. i .. " needs an id 1..9 of its own") end
        if t.capacity ~= 2 and t.capacity ~= 4 and t.capacity ~= 6 then problem("table " .. tostring(t.id) .. " seats 2, 4 or 6") end
        if t.x < 330 or t.x > 960 or t.y < 300 or t.y > 620 then problem("table " .. tostring(t.id) .. " stands off the floor") end
        for id, other in pairs(tables) do
            if math.abs(other.x - t.x) < 150 and math.abs(other.y - t.y) < 150 then
                problem("tables " .. id .. " and " .. tostring(t.id) .. " overlap")
            end
        end
        tables[t.id or i] = t
        biggest = math.max(biggest, t.capacity or 0)
    end
    if #(level.tables or {}) == 0 then problem("no tables") end
    for _, n in ipairs(level.neighbours or {}) do
        if not tables[n[1]] or not tables[n[2]] then problem("neighbours " .. tostring(n[1]) .. "-" .. tostring(n[2]) .. " name a missing table") end
    end
    local queues, booked = {}, {}
    for _, q in ipairs(level.queues or {}) do queues[q.id] = true end
    for i, b in ipairs(level.bookings or {}) do
        if not kinds.find(b.kind) then problem("booking " .. i .. " has the unknown kind " .. tostring(b.kind)) end
        if type(b.size) ~= "number" or b.size < 1 or b.size > biggest then problem("booking " .. i .. " fits no table") end
        if type(b.arrival) ~= "number" or b.arrival < 0 then problem("booking " .. i .. " has no arrival time") end
        if not queues[b.queue] then problem("booking " .. i .. " names a missing queue") end
        if b.kind ~= nil then booked[b.kind] = true end
    end
    local spellNames = {}
    for _, name in ipairs(levels.spellOrder) do spellNames[name] = true end
    for _, name in ipairs(level.spells or {}) do
        if not spellNames[name] then problem("unknown spell " .. tostring(name)) end
    end
    for _, m in ipairs(level.murga or {}) do
        if not booked[m.type] then problem("the Murga comes for " .. tostring(m.type) .. ", who is not booked") end
    end
    return found
end

-- Stars for a score: one for reaching the target, two from 125 %, three from 150 %.
function levels.stars(score, target)
    if score < target then return 0 end
    if score >= target * 1.5 then return 3 end
    if score >= target * 1.25 then return 2 end
    return 1
end

return levels
