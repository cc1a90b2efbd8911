-- The script-API fuzzer. Every frame it calls functions of every script library with random
-- arguments, each inside pcall, and logs each call before making it, so the last "fuzz #" line of
-- "app.log" before a failure names the call. The seed and the number of calls per frame come from
-- fuzz_options.lua, which tools/fuzz_api.sh writes from its command line.
local options = require("fuzz_options")
local callsPerFrame = options.callsPerFrame or 40

-- Park-Miller generator: the same calls for the same seed, whatever else in the process uses rand().
local seedState = options.seed % 2147483646 + 1
local function rand()
    seedState = seedState * 16807 % 2147483647
    return seedState
end
local function chance(p) return rand() / 2147483647 < p end
local function pick(list) return list[rand() % #list + 1] end

local libraryNames = {"core", "preferences", "resource", "audio", "gui", "sprite", "graphics", "client", "navmesh"}

-- Left out by design: the run ends through --frames, a deliberate crash is not a finding, and a
-- browser must not start. The layer's own ends run in fuzz_child.lua instead.
local excluded = {
    ["core.exitFramework"] = true, ["core.nuke"] = true, ["core.openURL"] = true,
    ["gui.exitScreen"] = true, ["gui.exitLayer"] = true,
}

local functions, numberConstants, stringConstants = {}, {}, {}
for _, libName in ipairs(libraryNames) do
    local lib = _G[libName]
    local keys = {}
    for k in pairs(lib or {}) do keys[#keys + 1] = k end
    table.sort(keys)
    for _, k in ipairs(keys) do
        local v = lib[k]
        local full = libName .. "." .. k
        if type(v) == "function" and not excluded[full] and not (options.skip or {})[full] then
            functions[#functions + 1] = {lib = libName, name = k, full = full, fn = v}
        elseif type(v) == "number" then
            numberConstants[#numberConstants + 1] = v
        elseif type(v) == "string" then
            stringConstants[#stringConstants + 1] = v
        end
    end
end

local numbers = {0, 1, -1, 2, 3, 4, 5, 6, 7, 10, 16, 100, 255, 1000, 65535, 2147483647, -2147483648, 2 ^ 31,
                 2 ^ 32, 2 ^ 53, -2 ^ 63, 1e308, -1e308, 1 / 0, -1 / 0, 0 / 0, 0.5, -0.5, 1e-300, 3.75, 0xFFFFFFFF}
local strings = {"", "a", "x", "General", "Splash", "Gui/Text", "Gui/Title", "Gui/Small", "Gui/Button",
                 "Gui/Backdrop", "Gui/DialogFrame", "Level/Floor", "Level/People", "Sprites/Sheet",
                 "Sprites/Coin", "Splash/Screen", "sounds/click.wav", "click.wav", "music/menu_loop.ogg",
                 "menu_loop.ogg", "cursor.png", "gui", "fonts", "level", "missing", "nowhere/at/all",
                 "GAME_STATE_LEVEL", "GAME_STATE_MENU", "fuzz_user.dat", "prefs.txt", "../x", "/", ".", "..",
                 "a\0b", "\0", "%s%s%s%n%d", "\255\254\253", "\195\169t\195\169", "<br><br>", "%1 %2",
                 "audio.masterVolume", "graphics.fullScreen", "player.name", "a.b.c.d", "start.play",
                 "http://localhost/", "1", "-1", "0x7fffffff", "1e400",
                 string.rep("W", 300), string.rep("long ", 13108), string.rep("z", 1048577)}
local scripts = {"fuzz_child", "fuzz_child", "fuzz_missing", "", "../fuzz_child"}

-- Ids handed out by create functions (per library, capped, oldest deleted first) and deleted ones.
local liveIds, deletedIds = {}, {}
for _, libName in ipairs(libraryNames) do
    liveIds[libName], deletedIds[libName] = {}, {}
end
local kMaxLive, kMaxDeleted = 40, 40

-- Argument types learned from "bad argument #n (type expected" errors, so calls get deeper.
local hints = {}

local depth = 0
local callCount = 0
local tables, handlers
local call  -- forward

local function randomNumber(libName)
    local r = rand() % 100
    local live = liveIds[libName]
    if r < 30 and #live > 0 then return pick(live).id end
    if r < 38 and #deletedIds[libName] > 0 then return pick(deletedIds[libName]) end
    if r < 55 and #numberConstants > 0 then return pick(numberConstants) end
    if r < 70 then return rand() % 12 - 1 end
    return pick(numbers)
end

local function randomString()
    if chance(0.15) and #stringConstants > 0 then return pick(stringConstants) end
    return pick(strings)
end

local generators = {
    number = randomNumber,
    string = randomString,
    boolean = function() return chance(0.5) end,
    table = function() return pick(tables) end,
    ["function"] = function() return pick(handlers) end,
    ["nil"] = function() return nil end,
}
local anyType = {"nil", "boolean", "number", "number", "number", "number", "string", "string", "string",
                 "table", "function"}

local function randomArgument(entry, index)
    local wanted = hints[entry.full] and hints[entry.full][index]
    local kind = (wanted and chance(0.85)) and wanted or pick(anyType)
    local generate = generators[kind] or generators["nil"]
    return generate(entry.lib)
end

local function describe(v)
    local t = type(v)
    if t == "string" then
        if #v > 40 then return string.format("<string of %d bytes>", #v) end
        return (string.format("%q", v):gsub("\\\n", "\\n"))
    elseif t == "number" or t == "boolean" or t == "nil" then
        return tostring(v)
    end
    return "<" .. t .. ">"
end

-- Convert as luaL_checkinteger then a cast to int32 do: values the calling layer must not aim at
-- itself with are recognised in every spelling (0.5, "0", NaN, 2^32 all give 0).
local function asInt32(v)
    v = tonumber(v)
    if v == nil then return nil end
    if v ~= v or v >= 2 ^ 63 or v < -2 ^ 63 then return 0 end
    v = v >= 0 and math.floor(v) or math.ceil(v)
    v = v % 2 ^ 32
    if v >= 2 ^ 31 then v = v - 2 ^ 32 end
    return v
end

-- The fuzzer runs in screen 0, layer 0 and keeps its frame handler: calls that would delete or
-- replace that layer or detach that handler are turned to another screen or event.
local function spare(full, args)
    if full == "gui.loadLayer" then
        if chance(0.5) then args[1] = pick(scripts) end
        -- Not even beside it: a child layer may end its whole screen.
        if asInt32(args[2]) == 0 then args[2] = 1 end
    elseif full == "gui.startDialog" then
        if chance(0.7) then args[1] = pick(scripts) end
    elseif full == "gui.deleteLayer" then
        if asInt32(args[1]) == 0 and asInt32(args[2]) == 0 then args[1] = 1 end
    elseif full == "gui.deleteScreen" then
        if asInt32(args[1]) == 0 then args[1] = 1 end
    elseif full == "gui.attachHandler" or full == "gui.detachHandler" then
        if asInt32(args[1]) == -1 and asInt32(args[2]) == gui.EVENT_TYPE_FRAME_ENTER then args[2] = 2 end
    end
end

local function learn(entry, message)
    if type(message) ~= "string" then return end
    local index, kind = message:match("bad argument #(%d+) to '[^']*' %((%a+) expected")
    if not index then return end
    hints[entry.full] = hints[entry.full] or {}
    hints[entry.full][tonumber(index)] = kind == "integer" and "number" or kind
end

local function remember(entry, args, results)
    local lib = entry.lib
    if entry.name:match("^delete") and type(args[1]) == "number" then
        local deleted = deletedIds[lib]
        deleted[#deleted + 1] = args[1]
        if #deleted > kMaxDeleted then table.remove(deleted, 1) end
        return
    end
    local creates = entry.name:match("^create(.*)") or (entry.name == "clone" and "")
    if not creates or type(results[2]) ~= "number" then return end
    local live = liveIds[lib]
    local library = _G[lib]
    live[#live + 1] = {id = results[2], delete = library["delete" .. creates] or library.delete}
    if #live > kMaxLive then
        local oldest = table.remove(live, 1)
        if oldest.delete then
            core.log(string.format("fuzz #%d cleanup %s delete(%s)", callCount, lib, describe(oldest.id)))
            pcall(oldest.delete, oldest.id)
        end
    end
end

call = function(entry)
    callCount = callCount + 1
    local nargs = rand() % 9
    local hinted = hints[entry.full]
    if hinted then
        for i in pairs(hinted) do
            if i > nargs and chance(0.8) then nargs = i end
        end
    end
    local args = {}
    for i = 1, nargs do args[i] = randomArgument(entry, i) end
    spare(entry.full, args)
    local shown = {}
    for i = 1, nargs do shown[i] = describe(args[i]) end
    core.log(string.format("fuzz #%d %s(%s)", callCount, entry.full, table.concat(shown, ", ")))
    depth = depth + 1
    local results = {pcall(entry.fn, unpack(args, 1, nargs))}
    depth = depth - 1
    if results[1] then remember(entry, args, results) else learn(entry, results[2]) end
end

local selfTable = {}
selfTable.self = selfTable
tables = {{}, {1, 2, 3}, {x = 1, y = "y"}, selfTable,
          setmetatable({}, {__index = function() error("fuzz: table read") end})}
handlers = {
    function() end,
    function() error("fuzz: handler error") end,
    function(...) return ... end,
    -- Handlers that call the API themselves: re-entrant calls from inside events.
    function() if depth < 3 then call(pick(functions)) end end,
    function() if depth < 3 then call(pick(functions)) call(pick(functions)) end return true end,
}

local frame = 0
local running = false
core.log(string.format("fuzz: seed %d, %d functions of %d libraries, %d calls a frame", options.seed,
                       #functions, #libraryNames, callsPerFrame))

gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()
    if running then return end  -- an event sent by a fuzzed call
    frame = frame + 1
    if frame % 100 == 0 then
        core.log(string.format("fuzz progress: frame %d, %d calls, Lua %d KiB", frame, callCount,
                               collectgarbage("count")))
    end
    running = true
    local ok, err = pcall(function()
        for _ = 1, callsPerFrame do call(pick(functions)) end
    end)
    running = false
    if not ok then core.log("fuzz: internal error: " .. tostring(err)) end
end)

