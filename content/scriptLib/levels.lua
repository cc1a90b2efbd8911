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
-- it (the same bookings, rules and points, only faster): for tests. 1 when not given or invalid.
function levels.timeScale()
    local value = tonumber(option("timescale"))
    if value and value > 0.01 and value <= 1 then return value end
    return 1
end

-- --autoplay=1 lets the computer play (a fair player that uses only clicks); --autoplay=bad plays
-- carelessly (seats anywhere, ignores fights and spells). "" when off.
function levels.autoplay()
    local value = option("autoplay")
    if value == "" or value == "0" then return "" end
    return value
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

-- Won levels keep their score board for the run (client.setLevelScore); the first level of each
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

-- Stars for a score: one for reaching the target, two from 125 %, three from 150 %.
function levels.stars(score, target)
    if score < target then return 0 end
    if score >= target * 1.5 then return 3 end
    if score >= target * 1.25 then return 2 end
    return 1
end

return levels
