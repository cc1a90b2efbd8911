-- The best three scores of each restaurant with the players' names, kept in the local user file
-- "scores.dat" (checked like the save slots: a damaged file counts as no scores and is logged).
-- The file is the record: every change is loaded, made in the game state and saved at once.
--   local scores = require("high_scores")
--   local place = scores.record(restaurant, points)   -- 1..3 with the player's name, or 0
--   local points = scores.restaurantTotal(restaurant)  -- what a restaurant's score is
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
    local entries = {}
    local ok = text:sub(1, #HEADER) == HEADER and bodyEnd ~= nil and progress.checksum(text:sub(1, bodyEnd - 1)) == sum
    -- Every line must be a score the game could have written, or the file counts as damaged.
    for line in text:sub(#HEADER + 1, (bodyEnd or 1) - 1):gmatch("([^\n]*)\n") do
        if not ok then break end
        local world, place, points, name = line:match("^score (%d+) (%d+) (%d+) (%S*)$")
        world, place, points = tonumber(world), tonumber(place), tonumber(points)
        ok = world ~= nil and world >= 1 and world <= progress.MAX_RESTAURANT and place >= 1 and
             place <= scores.PLACES and points >= 1 and points <= progress.MAX_SCORE
        if ok then
            entries[#entries + 1] = {world = world, place = place, score = points,
                                     name = progress.cleanName(progress.unescape(name))}
        end
    end
    if not ok then
        core.log("high scores: " .. scores.FILE .. " is damaged; no scores are shown")
        return false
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
    for world = 1, progress.MAX_RESTAURANT do
        for place = 1, scores.PLACES do
            local score = math.floor(progress.clamp(client.getWorldScore(world, place), 0, progress.MAX_SCORE))
            if score > 0 then
                lines[#lines + 1] = string.format("score %d %d %d %s\n", world, place, score,
                                                  progress.escape(client.getWorldScoreName(world, place)))
            end
        end
    end
    local body = HEADER .. table.concat(lines)
    if not core.saveUserFile(scores.FILE, body .. "end " .. progress.checksum(body) .. "\n") then
        core.log("high scores: " .. scores.FILE .. " could not be saved")
        return false
    end
    return true
end

-- Enters the points for the restaurant with the player's name; the place (1..3) or 0, and false
-- when the file could not be saved (the game state then holds the file's scores again). A player
-- holds one place per restaurant: a better score replaces the player's own entry, a score no
-- better than it leaves the list as it is.
function scores.record(world, points)
    scores.load()
    -- Kept to what the file can hold, so that the score is not dropped at the next load.
    points = math.floor(progress.clamp(points, 0, progress.MAX_SCORE))
    local name = client.getPlayerName()
    local others, own = {}, nil
    for w = 1, progress.MAX_RESTAURANT do
        for place = 1, scores.PLACES do
            local score = client.getWorldScore(w, place)
            if score > 0 then
                local entry = {world = w, place = place, score = score, name = client.getWorldScoreName(w, place)}
                if w == world and entry.name == name and not own then own = entry else others[#others + 1] = entry end
            end
        end
    end
    local place, saved = 0, true
    if not own or own.score < points then
        if own then
            -- The player's old entry goes; the others keep their order.
            client.resetWorldScores()
            table.sort(others, function(a, b) return a.place > b.place end)
            for _, e in ipairs(others) do
                local at = client.setWorldScore(e.world, e.score)
                if at > 0 then client.setWorldScoreName(e.world, at, e.name) end
            end
        end
        place = client.setWorldScore(world, points)
        if (place > 0 or own) and not scores.save() then
            saved = false
            scores.load()
        end
    end
    core.trace("progress", "progress: score " .. points .. " in restaurant " .. world .. " takes place " .. place)
    return place, saved
end

-- A restaurant's score: the sum of the best scores of its levels in the game state (the slot's).
function scores.restaurantTotal(world)
    local total = 0
    for _, entry in ipairs(require("levels").series) do
        if entry.restaurant == world then
            local best = client.getLevelScore(entry.restaurant, entry.number)
            if best then total = total + best end
        end
    end
    return math.floor(progress.clamp(total + 0.5, 0, progress.MAX_SCORE))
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
