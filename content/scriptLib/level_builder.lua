-- Builds a level through the client library from named fields, so that the data files say what
-- each number is; underneath are the library's positional calls. A field the call needs that is
-- missing raises an error naming it (a misspelt field would otherwise reach the game as nil).
--
--   builder.level{restaurant = 1, number = 1, name = "level_1_1", title = "…", targetScore = 2130,
--                 totalTime = 120}            -- totalTime 0: no clock
--   builder.template{name = "regular", grab = "", queuePatience = 20, orderPatience = 20,
--                    foodPatience = 22, payPatience = 20, neighbourGrace = 10, satisfaction = 80,
--                    readingTime = 4, eatingTime = 8}
--   builder.attraction{kind = "grump", neighbour = "student", value = -5}
--   builder.queue{id = 1, x = 82, front = 268}
--   builder.table{id = 1, capacity = 2, x = 430, y = 320 [, type = "", streak = 1]}
--   builder.neighbours(1, 2)
--   builder.group{id = 1, kind = "regular", size = 2, arrival = 2, queue = 1 [, table = -1]}
--   builder.murga{type = "business", time = 30}
--   builder.evening(ctx)          -- the whole evening of the level layer's data (ctx.config)
local kinds = require("guest_kinds")
local paths = require("level_paths")

local builder = {}

local function need(what, spec, fields)
    if type(spec) ~= "table" then error(what .. " needs a table of named fields", 3) end
    for _, field in ipairs(fields) do
        if spec[field] == nil then error(what .. " without " .. field, 3) end
    end
end

function builder.level(l)
    need("level", l, {"restaurant", "number", "name", "title", "targetScore", "totalTime"})
    client.initGame(l.restaurant, l.number, l.name, l.title, l.targetScore, 0, 0, l.totalTime)
end

-- The durations of a template, in seconds (satisfaction is 0..100).
builder.TEMPLATE_DURATIONS = {"queuePatience", "orderPatience", "foodPatience", "payPatience", "neighbourGrace",
                              "readingTime", "eatingTime"}
local TEMPLATE_FIELDS = {"name", "satisfaction"}
for _, field in ipairs(builder.TEMPLATE_DURATIONS) do TEMPLATE_FIELDS[#TEMPLATE_FIELDS + 1] = field end

function builder.template(t)
    need("template", t, TEMPLATE_FIELDS)
    client.addCustomerTemplate(t.name, t.grab or "", "", t.queuePatience, t.orderPatience, t.foodPatience,
                               t.payPatience, t.neighbourGrace, t.satisfaction, t.readingTime, t.eatingTime)
end

function builder.attraction(a)
    need("attraction", a, {"kind", "neighbour", "value"})
    client.setAttraction(a.kind, a.neighbour, a.value)
end

function builder.queue(q)
    need("queue", q, {"id", "x", "front"})
    client.createQueue(q.id)
    client.setQueuePosition(q.id, q.x, q.front, 0)
end

function builder.table(t)
    need("table", t, {"id", "capacity", "x", "y"})
    client.createDinerTable(t.id, t.capacity, 0, t.type or "", t.streak or 1, 0)
    client.setTablePosition(t.id, t.x, t.y, 0)
end

function builder.neighbours(a, b) client.addNeighbourTable(a, b) end

function builder.group(g)
    need("group", g, {"id", "kind", "size", "arrival", "queue"})
    client.createCustomer(g.id, g.kind, g.size, g.arrival, g.queue, g.table or -1)
end

function builder.murga(m)
    need("murga", m, {"type", "time"})
    client.createMurga(m.type, m.time)
end

-- The level's copies of the shop's items with what they are worth when not bought (a cool-down of
-- 0 and a patience bonus below 0 fall back to the tuning values).
local ITEM_DEFAULTS = {{"shoes", 1.0}, {"lightning_rod", 0.0}, {"patience", -1.0}, {"raincheck", 0.0},
                       {"speed", 0.0}, {"tableswap", 0.0}, {"zombify", 0.0}}

-- ctx: {config, scale, dur, T, cooldowns}; sets ctx.booked, the number of groups booked.
function builder.evening(ctx)
    local config, dur = ctx.config, ctx.dur
    -- The game keeps its templates for the whole run: the first level played adds them.
    if preferences.readPref("level._templates") ~= true then
        for _, kind in ipairs(kinds) do
            local t = {name = kind.name, grab = kind.grab, satisfaction = kind.satisfaction}
            for _, field in ipairs(builder.TEMPLATE_DURATIONS) do t[field] = dur(kind[field]) end
            builder.template(t)
        end
        preferences.writePref("level._templates", true)
    end
    for _, a in ipairs(kinds.attractions) do builder.attraction(a) end
    for _, a in ipairs(config.attractions or {}) do builder.attraction(a) end
    client.setGameMode(config.lives and 1 or 0)
    client.setLifes(config.lives or 3)
    builder.level({restaurant = config.restaurant, number = config.number,
                   name = "level_" .. config.restaurant .. "_" .. config.number, title = ctx.T(config.title),
                   targetScore = config.targetScore, totalTime = config.lives and 0 or dur(config.totalTime)})
    for _, q in ipairs(config.queues) do builder.queue(q) end
    for _, t in ipairs(config.tables) do builder.table(t) end
    for _, n in ipairs(config.neighbours) do builder.neighbours(n[1], n[2]) end
    for i, b in ipairs(config.bookings) do
        builder.group({id = i, kind = b.kind, size = b.size, arrival = math.floor(dur(b.arrival) + 0.5),
                       queue = b.queue})
    end
    ctx.booked = #config.bookings
    for _, m in ipairs(config.murga or {}) do builder.murga({type = m.type, time = math.floor(dur(m.time) + 0.5)}) end
    client.changeGameState("GAME_STATE_LEVEL", 4)
    -- Items bought in the shop keep their rank and value; the others are at rank 0. The shoes carry
    -- the time scale (the waiter's speed is their value times the normal speed).
    -- What the player has as the level starts (cash, owned items) is what a restart goes back to.
    client.saveGameState()
    local owned = {}
    for i = 1, client.getNumItemRanks() do
        local name, rank, value = client.getItemRankEntry(i)
        if rank and rank > 0 then owned[name] = {rank, value} end
    end
    for _, entry in ipairs(ITEM_DEFAULTS) do
        local name, rank, value = entry[1], 0, entry[2]
        if owned[name] then rank, value = owned[name][1], owned[name][2] end
        if name == "shoes" then value = value / ctx.scale end
        -- A cool-down item's value is the spell's cool-down in seconds: scaled like the tuning
        -- values, and what the spell bar counts down.
        if name ~= "patience" and ctx.cooldowns[name] and value > 0 then
            value = dur(value)
            ctx.cooldowns[name] = value
        end
        client.setItemRank(name, rank, value)
    end
    -- Those calls also wrote the level's copies (rank 0, the scaled shoes) into the owned items:
    -- the game keeps what the player owns.
    client.restoreItemRanks()
    local nodes = paths.build(config.tables, {left = 30, right = 1010, top = 214, bottom = 750})
    core.log("level: " .. config.restaurant .. "-" .. config.number .. " open with " .. #config.tables ..
             " tables, " .. #config.queues .. " queues, " .. ctx.booked .. " groups, " .. nodes .. " path points" ..
             (config.lives and (", " .. config.lives .. " lives") or (", " .. config.totalTime .. " s")) ..
             ", spells " .. (#config.spells > 0 and table.concat(config.spells, ",") or "none") ..
             ", target " .. config.targetScore)
    audio.playMusic(config.music)
end

return builder
