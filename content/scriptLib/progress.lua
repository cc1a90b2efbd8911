-- The player's progress in three save slots, kept as local user files "slot<N>.sav".
--
-- A save file is plain data, never code: a header line with the format version, one line per
-- field, and a closing line with a checksum over everything before it. A file that is cut short,
-- holds other bytes or a value no game can have, or comes from a newer format is refused as a
-- whole; the game never writes a value beyond the limits below. Before a save replaces a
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
-- The largest numbers a save holds. A score stays exact in the game's 32-bit floats (below 2^24)
-- and cash plus an evening's earnings stays below 2^31, so nothing the game adds can overflow.
progress.MAX_CASH = 999999999
progress.MAX_SCORE = 9999999
progress.MAX_RESTAURANT = 10    -- the game keeps high scores for ten restaurants
progress.MAX_LEVEL = 999
local MAX_RANK = 99              -- of an item the shop's catalogue does not list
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

-- Every number in a save must be what it stands for; anything else marks the file damaged.
local function integer(text, low, high)
    local n = tonumber(text)
    if n == nil or n ~= math.floor(n) or n < low or n > high then return nil end
    return n
end
local function number(text, low, high)
    local n = tonumber(text)
    if n == nil or n ~= n or n < low or n > high then return nil end
    return n
end

-- A number brought into [low, high]; nil, NaN and the infinities become low or high.
local function clamp(n, low, high)
    n = tonumber(n) or low
    if n ~= n then return low end
    return math.max(low, math.min(high, n))
end
progress.clamp = clamp
function progress.clampCash(n) return math.floor(clamp(n, 0, progress.MAX_CASH)) end
function progress.clampScore(n) return clamp(n, -progress.MAX_SCORE, progress.MAX_SCORE) end

-- Whether a UTF-8 character can be shown by the menu fonts: printable ASCII, or Latin-1 letters
-- and signs (what the name entry takes).
local function drawable(char)
    local b1, b2 = char:byte(1, 2)
    if #char == 1 then return b1 >= 32 and b1 < 127 end
    if #char ~= 2 then return false end
    local code = (b1 - 0xC0) * 64 + (b2 - 0x80)
    return code >= 0xA1 and code <= 0xFF
end
progress.drawable = drawable

-- The name as the name entry would have taken it: drawable characters only, MAX_NAME at most.
function progress.cleanName(text)
    local kept, count = {}, 0
    for char in tostring(text or ""):gmatch("[%z\1-\127\194-\244][\128-\191]*") do
        if count >= progress.MAX_NAME then break end
        if drawable(char) then
            kept[#kept + 1] = char
            count = count + 1
        end
    end
    return table.concat(kept)
end

-- The item's rank and value as the shop's catalogue has them: a rank above the top is the top,
-- and the value is the rank's own. Items the catalogue does not list keep their value.
local function catalogueItem(name, rank, value)
    local ok, catalogue = pcall(require, "shop_catalogue")
    for _, item in ipairs(ok and catalogue or {}) do
        if item.name == name then
            rank = math.min(rank, #item.ranks - 1)
            return rank, item.ranks[rank + 1].value
        end
    end
    return math.min(rank, MAX_RANK), value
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
        "name " .. escape(progress.cleanName(state.name)),
        "restaurant " .. math.floor(clamp(state.restaurant, 1, progress.MAX_RESTAURANT)),
        "level " .. math.floor(clamp(state.level, 1, progress.MAX_LEVEL)),
        "cash " .. progress.clampCash(state.cash),
        "tutorial " .. (state.tutorialDone and 1 or 0),
        "hints " .. (state.hints or ""),   -- the one-time hints shown, "name,name" (scriptLib/hints.lua)
    }
    for _, name in ipairs(sortedKeys(state.items or {})) do
        local item = state.items[name]
        if name:match("^[%w_]+$") then
            local value = tonumber(item.value) or 0
            if value ~= value or math.abs(value) == math.huge then value = 0 end
            lines[#lines + 1] = string.format("item %s %d %.17g", name, clamp(item.rank, 0, MAX_RANK), value)
        end
    end
    -- What the loader would refuse is never written: the numbers are kept to their ranges.
    for _, s in ipairs(state.scores or {}) do
        local v = {}
        for i = 1, 6 do v[i] = progress.clampScore((s.values or {})[i]) end
        lines[#lines + 1] = string.format("score %d %d %.17g %.17g %.17g %.17g %.17g %.17g",
                                          clamp(s.world, 1, progress.MAX_RESTAURANT), clamp(s.level, 1, progress.MAX_LEVEL),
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
            ok = #fields <= 1
            state.name = progress.cleanName(unescape(fields[1] or ""))
        elseif key == "restaurant" or key == "level" or key == "cash" then
            local high = ({restaurant = progress.MAX_RESTAURANT, level = progress.MAX_LEVEL})[key] or progress.MAX_CASH
            state[key] = integer(fields[1], key == "cash" and 0 or 1, high)
            ok = #fields == 1 and state[key] ~= nil
        elseif key == "tutorial" then
            ok = #fields == 1 and (fields[1] == "0" or fields[1] == "1")
            state.tutorialDone = fields[1] == "1"
        elseif key == "hints" then
            state.hints = fields[1] or ""
            ok = state.hints:match("^[%w_,]*$") ~= nil
        elseif key == "item" then
            local rank, value = integer(fields[2], 0, 2147483647), number(fields[3], -math.huge, math.huge)
            ok = #fields == 3 and fields[1]:match("^[%w_]+$") ~= nil and rank ~= nil and value ~= nil and
                 math.abs(value) ~= math.huge
            if ok then
                rank, value = catalogueItem(fields[1], rank, value)
                state.items[fields[1]] = {rank = rank, value = value}
            end
        elseif key == "score" then
            local s = {world = integer(fields[1], 1, progress.MAX_RESTAURANT),
                       level = integer(fields[2], 1, progress.MAX_LEVEL), values = {}}
            ok = #fields == 8 and s.world ~= nil and s.level ~= nil
            for i = 1, 6 do
                s.values[i] = number(fields[i + 2], -progress.MAX_SCORE, progress.MAX_SCORE)
                ok = ok and s.values[i] ~= nil
            end
            if ok then state.scores[#state.scores + 1] = s end
        end
        -- Lines of unknown kinds are skipped: a later version of format 1 may add some.
        if not ok then return nil, "damaged" end
    end
    return state
end

-- The slot's file as this run last took it into its game state or wrote it ("none" for no file),
-- or as it first saw it: kept in the preferences (never saved) so that every layer sees it.
-- Another copy of the game on the same user folder may have saved the slot since; that save is
-- then never replaced unseen. Reading a slot only to show it leaves the mark as it is.
local function fileMark(slot)
    local name = progress.fileName(slot)
    if not core.userFileExists(name) then return "none" end
    return checksum(core.loadUserFile(name))
end
local function seen(slot, mark)
    local key = "player._seen" .. slot
    if mark then preferences.writePref(key, mark) end
    local value = preferences.readPref(key)
    return type(value) == "string" and value ~= "" and value or nil
end

-- The slot's state and "ok"; a fresh state and "empty" when there is no save; a fresh state and
-- "damaged" or "newer" when the save cannot be used (the file itself is left as it is).
function progress.read(slot)
    local name = progress.fileName(slot)
    local mark = fileMark(slot)
    if not seen(slot) then seen(slot, mark) end
    local function marked(state)
        state.fileMark = mark  -- what apply takes as the file the game state now stands on
        return state
    end
    if not core.userFileExists(name) then return marked(progress.fresh("")), "empty" end
    local state, problem = progress.decode(core.loadUserFile(name))
    if not state then
        core.log("progress: " .. name .. " is " .. problem .. "; the slot starts fresh")
        return marked(progress.fresh("")), problem
    end
    return marked(state), "ok"
end

-- Saves the state; true on success, else false and "changed" (another copy of the game saved
-- the slot after this run read it: that save stays) or "failed". The previous save becomes the
-- backup only when it reads.
function progress.write(slot, state)
    local name = progress.fileName(slot)
    local known = seen(slot)
    if known and known ~= fileMark(slot) then
        core.log("progress: slot " .. slot .. " was saved by another copy of the game; it is not replaced")
        return false, "changed"
    end
    if core.userFileExists(name) then
        local old = core.loadUserFile(name)
        if progress.decode(old) then
            if not core.saveUserFile(progress.backupName(slot), old) then
                core.log("progress: the backup of slot " .. slot .. " could not be written")
            end
        end
    end
    local text = progress.encode(state)
    if not core.saveUserFile(name, text) then
        core.log("progress: slot " .. slot .. " could not be saved")
        return false, "failed"
    end
    seen(slot, checksum(text))
    return true
end

-- Removes the save and its backup.
function progress.delete(slot)
    core.deleteUserFile(progress.fileName(slot))
    core.deleteUserFile(progress.backupName(slot))
    seen(slot, fileMark(slot))
end

-- Puts the state into the game state of this run and makes the slot the current one.
function progress.apply(state, slot)
    if state.fileMark then seen(slot, state.fileMark) end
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

-- Saves the game state of this run into the current slot; false without one (and, as write,
-- false with "changed" or "failed").
function progress.saveCurrent()
    local slot = progress.currentSlot()
    if not slot then return false end
    return progress.write(slot, progress.capture())
end

-- After a save that failed: the game state goes back to what the current slot's file holds (a
-- fresh game when it holds none), so that nothing is shown as kept that is not.
function progress.restoreCurrent()
    local slot = progress.currentSlot()
    if not slot then return end
    local state, status = progress.read(slot)
    progress.apply(state, slot)
    core.log("progress: slot " .. slot .. " goes back to its file (" .. status .. ")")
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
