-- The best three scores of each restaurant with the players' names, kept in the local user file
-- "scores.dat" (checked like the save slots: a damaged file counts as no scores and is logged).
-- The file is the record: every change is loaded, made in the game state and saved at once.
--   local scores = require("high_scores")
--   local place = scores.record(restaurant, points)   -- 1..3 with the player's name, or 0
--   local list = scores.list(restaurant)              -- {{name = ..., score = ...}, ...}
local progress = require("progress")
local scores = {}

scores.FILE = "scores.dat"
scores.PLACES = 3
local HEADER = "gravelight scores 1\n"

-- Fills the game state's high scores from the file; false when the file is damaged.
function scores.load()
    client.resetWorldScores()
    if not core.userFileExists(scores.FILE) then return true end
    local text = core.loadUserFile(scores.FILE)
    local bodyEnd, sum = text:match("()end (%x+)\n?$")
    if text:sub(1, #HEADER) ~= HEADER or not bodyEnd or progress.checksum(text:sub(1, bodyEnd - 1)) ~= sum then
        core.log("high scores: " .. scores.FILE .. " is damaged; no scores are shown")
        return false
    end
    local entries = {}
    for world, place, points, name in text:sub(#HEADER + 1, bodyEnd - 1):gmatch("score (%d+) (%d) (%d+) (%S*)\n") do
        entries[#entries + 1] = {world = tonumber(world), place = tonumber(place), score = tonumber(points),
                                 name = progress.unescape(name)}
    end
    -- Lowest places first: each entry then goes in above the ones before it.
    table.sort(entries, function(a, b) return a.place > b.place end)
    for _, e in ipairs(entries) do
        local at = client.setWorldScore(e.world, e.score)
        if at > 0 then client.setWorldScoreName(e.world, at, e.name) end
    end
    return true
end

function scores.save()
    local lines = {}
    for world = 1, 10 do
        for place = 1, scores.PLACES do
            local score = client.getWorldScore(world, place)
            if score > 0 then
                lines[#lines + 1] = string.format("score %d %d %d %s\n", world, place, score,
                                                  progress.escape(client.getWorldScoreName(world, place)))
            end
        end
    end
    local body = HEADER .. table.concat(lines)
    if not core.saveUserFile(scores.FILE, body .. "end " .. progress.checksum(body) .. "\n") then
        core.log("high scores: " .. scores.FILE .. " could not be saved")
    end
end

-- Enters the points for the restaurant with the player's name; the place (1..3) or 0.
function scores.record(world, points)
    scores.load()
    local place = client.setWorldScore(world, math.floor(points))
    if place > 0 then scores.save() end
    core.trace("progress", "progress: score " .. points .. " in restaurant " .. world .. " takes place " .. place)
    return place
end

-- The restaurant's scores, best first (only places that hold a score).
function scores.list(world)
    local list = {}
    for place = 1, scores.PLACES do
        local score = client.getWorldScore(world, place)
        if score > 0 then list[#list + 1] = {score = score, name = client.getWorldScoreName(world, place)} end
    end
    return list
end

return scores
