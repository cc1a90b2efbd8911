-- The player's progress in three save slots, kept as local user files "slot<N>.sav".
--
-- A save file is plain data, never code: a header line with the format version, one line per
-- field, and a closing line with a checksum over everything before it. A file that is cut short,
-- holds other bytes, or comes from a newer format is refused as a whole. Before a save replaces a
-- file that still reads correctly, that file is kept as "slot<N>.bak"; a file that does not read
-- is never copied there, so a damaged save cannot replace a good backup.
--
--   local progress = require("progress")
--   local state, status = progress.read(1)   -- status: "ok", "empty", "damaged" or "newer"
--   progress.apply(state, 1)                  -- into the game state of the run (client)
--   progress.write(1, progress.capture())     -- back from it
local progress = {}

progress.SLOTS = 3
progress.FORMAT = 1
progress.MAX_NAME = 16          -- characters of the player's name
local HEADER = "gravelight save "

function progress.fileName(slot) return "slot" .. slot .. ".sav" end
function progress.backupName(slot) return "slot" .. slot .. ".bak" end

-- A new game for a player of that name: the first level of the first restaurant, no cash.
function progress.fresh(name)
    return {name = name or "", restaurant = 1, level = 1, cash = 0, tutorialDone = false, items = {}, scores = {},
            hints = ""}
end

-- Adler-32 of the text: catches truncation and changed bytes alike.
local function checksum(text)
    local a, b = 1, 0
    for i = 1, #text do
        a = (a + text:byte(i)) % 65521
        b = (b + a) % 65521
    end
    return string.format("%08x", b * 65536 + a)
end

-- Names travel percent-escaped so that a line holds no space, line break or control byte.
local function escape(text)
    return (text:gsub("[^%w%-_.~]", function(c) return string.format("%%%02X", c:byte()) end))
end
local function unescape(text)
    return (text:gsub("%%(%x%x)", function(h) return string.char(tonumber(h, 16)) end))
end

-- Other stores of the same kind (high scores) seal their text the same way.
progress.checksum, progress.escape, progress.unescape = checksum, escape, unescape

-- Integers stored in a save must be whole and of sane size; anything else marks the file damaged.
local function integer(text)
    local n = tonumber(text)
    if n == nil or n ~= math.floor(n) or math.abs(n) > 2147483647 then return nil end
    return n
end
local function number(text)
    local n = tonumber(text)
    if n == nil or n ~= n or n == math.huge or n == -math.huge then return nil end
    return n
end

local function sortedKeys(t)
    local keys = {}
    for k in pairs(t) do keys[#keys + 1] = k end
    table.sort(keys)
    return keys
end

-- The text of a save file.
function progress.encode(state)
    local lines = {
        HEADER .. progress.FORMAT,
        "name " .. escape(state.name or ""),
        "restaurant " .. math.floor(state.restaurant or 1),
        "level " .. math.floor(state.level or 1),
        "cash " .. math.floor(state.cash or 0),
        "tutorial " .. (state.tutorialDone and 1 or 0),
        "hints " .. (state.hints or ""),   -- the one-time hints shown, "name,name" (scriptLib/hints.lua)
    }
    for _, name in ipairs(sortedKeys(state.items or {})) do
        local item = state.items[name]
        lines[#lines + 1] = string.format("item %s %d %.17g", name, item.rank, item.value)
    end
    for _, s in ipairs(state.scores or {}) do
        local v = s.values
        lines[#lines + 1] = string.format("score %d %d %.17g %.17g %.17g %.17g %.17g %.17g", s.world, s.level,
                                          v[1], v[2], v[3], v[4], v[5], v[6])
    end
    local body = table.concat(lines, "\n") .. "\n"
    return body .. "end " .. checksum(body) .. "\n"
end

-- The state of a save file's text, or nil and "damaged" or "newer".
function progress.decode(text)
    local version = text:match("^" .. HEADER .. "(%d+)\n")
    if not version then return nil, "damaged" end
    if tonumber(version) > progress.FORMAT then return nil, "newer" end
    local bodyEnd, sum = text:match("()end (%x+)\n?$")
    if not bodyEnd or checksum(text:sub(1, bodyEnd - 1)) ~= sum then return nil, "damaged" end

    local state = progress.fresh("")
    local seen = {}
    for line in text:sub(1, bodyEnd - 1):gmatch("([^\n]*)\n") do
        local key, rest = line:match("^(%a+) ?(.*)$")
        local fields = {}
        for f in (rest or ""):gmatch("%S+") do fields[#fields + 1] = f end
        local ok = true
        if key == "gravelight" then
            ok = not seen.header
            seen.header = true
        elseif key == "name" then
            state.name = unescape(fields[1] or "")
        elseif key == "restaurant" or key == "level" or key == "cash" then
            state[key] = integer(fields[1])
            ok = state[key] ~= nil and state[key] >= 0
        elseif key == "tutorial" then
            ok = fields[1] == "0" or fields[1] == "1"
            state.tutorialDone = fields[1] == "1"
        elseif key == "hints" then
            state.hints = fields[1] or ""
            ok = state.hints:match("^[%w_,]*$") ~= nil
        elseif key == "item" then
            local rank, value = integer(fields[2]), number(fields[3])
            ok = fields[1] ~= nil and fields[1]:match("^[%w_]+$") ~= nil and rank ~= nil and rank >= 0 and value ~= nil
            if ok then state.items[fields[1]] = {rank = rank, value = value} end
        elseif key == "score" then
            local s = {world = integer(fields[1]), level = integer(fields[2]), values = {}}
            for i = 1, 6 do s.values[i] = number(fields[i + 2]) end
            ok = s.world ~= nil and s.level ~= nil and #s.values == 6
            if ok then state.scores[#state.scores + 1] = s end
        end
        -- Lines of unknown kinds are skipped: a later version of format 1 may add some.
        if not ok then return nil, "damaged" end
    end
    return state
end

-- The slot's state and "ok"; a fresh state and "empty" when there is no save; a fresh state and
-- "damaged" or "newer" when the save cannot be used (the file itself is left as it is).
function progress.read(slot)
    local name = progress.fileName(slot)
    if not core.userFileExists(name) then return progress.fresh(""), "empty" end
    local state, problem = progress.decode(core.loadUserFile(name))
    if not state then
        core.log("progress: " .. name .. " is " .. problem .. "; the slot starts fresh")
        return progress.fresh(""), problem
    end
    return state, "ok"
end

-- Saves the state; true on success. The previous save becomes the backup only when it reads.
function progress.write(slot, state)
    local name = progress.fileName(slot)
    if core.userFileExists(name) then
        local old = core.loadUserFile(name)
        if progress.decode(old) then
            if not core.saveUserFile(progress.backupName(slot), old) then
                core.log("progress: the backup of slot " .. slot .. " could not be written")
            end
        end
    end
    local ok = core.saveUserFile(name, progress.encode(state))
    if not ok then core.log("progress: slot " .. slot .. " could not be saved") end
    return ok
end

-- Removes the save and its backup.
function progress.delete(slot)
    core.deleteUserFile(progress.fileName(slot))
    core.deleteUserFile(progress.backupName(slot))
end

-- Puts the state into the game state of this run and makes the slot the current one.
function progress.apply(state, slot)
    client.clearGameState()
    client.setSlot(slot)
    client.setPlayerName(state.name)
    client.setCurrentLevel(state.restaurant, state.level)
    client.setCash(state.cash)
    client.setTutorialEnabled(not state.tutorialDone)
    preferences.writePref("level._hints", state.hints or "")
    for name, item in pairs(state.items) do
        -- A level without such an item refuses it; the rest of the save still counts.
        local ok, err = pcall(client.setItemRank, name, item.rank, item.value)
        if not ok then core.log("progress: " .. tostring(err)) end
    end
    for _, s in ipairs(state.scores) do
        local v = s.values
        client.setLevelScore(s.world, s.level, v[1], v[2], v[3], v[4], v[5], v[6])
    end
    client.saveGameState()
    preferences.writePref("player.slot", slot)
end

-- The state of the current game, as the slot would store it.
function progress.capture()
    local restaurant, level = client.getCurrentLevel()
    local state = {
        name = client.getPlayerName(), restaurant = restaurant, level = level, cash = client.getCash(),
        tutorialDone = not client.getTutorialEnabled(), items = {}, scores = {},
        hints = preferences.readPref("level._hints") or "",
    }
    for i = 1, client.getNumItemRanks() do
        local name, rank, value = client.getItemRankEntry(i)
        state.items[name] = {rank = rank, value = value}
    end
    local i = 1
    while true do
        local entry = {client.getLevelScoreData(i)}
        if #entry == 0 then break end
        state.scores[#state.scores + 1] = {world = entry[1], level = entry[2],
                                           values = {entry[3], entry[4], entry[5], entry[6], entry[7], entry[8]}}
        i = i + 1
    end
    return state
end

-- The current slot (1..3), or nil when none is chosen in this run.
function progress.currentSlot()
    local slot = client.getSlot()
    if slot >= 1 and slot <= progress.SLOTS then return slot end
    return nil
end

-- Saves the game state of this run into the current slot; false without one.
function progress.saveCurrent()
    local slot = progress.currentSlot()
    if not slot then return false end
    return progress.write(slot, progress.capture())
end

-- At the start of a run: loads the slot played last time (kept in the preferences), once.
-- Gives the slot's read status, or nil when there was nothing to load.
function progress.resumeLastSlot()
    if progress.currentSlot() then return nil end
    local slot = tonumber(preferences.readPref("player.slot") or "")
    if not slot or slot < 1 or slot > progress.SLOTS or not core.userFileExists(progress.fileName(slot)) then
        return nil
    end
    local state, status = progress.read(slot)
    if status == "ok" then progress.apply(state, slot) end
    core.trace("progress", "progress: slot " .. slot .. " resumed: " .. status)
    return status
end

return progress
