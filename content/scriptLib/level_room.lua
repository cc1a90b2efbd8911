-- The restaurant's tables as the player sees them (plates, table numbers, the skull and the cure,
-- the cleaning sparkle, the dust cloud of a fight, the cue of guests who cannot stand a
-- neighbour) and the places a click can hit, by their place codes ("ko", "kf", "q1f", "q1b",
-- "t3"). One per layer:
--
--   local room = require("level_room").new(ctx)   -- ctx: {config, Z, art, after, dur, play, hud}
--   room.tables                   -- table id -> {def, sprite, ring, target, seatItems, ...}
--   room.drawTable(id), room.drawDislikes(), room.drawFightClouds(), room.watchForHints()
--   room.placeAt(x, y)            -- the place code under a point, nil for the floor
--   room.pointOf(code)            -- a point of the place
local kinds = require("guest_kinds")

local M = {}

-- Where the guests sit at a table of each capacity, from its middle.
M.SEATS = {
    [2] = {{-46, 0}, {46, 0}},
    [4] = {{-48, -17}, {48, -17}, {-48, 17}, {48, 17}},
    [6] = {{-46, -34}, {46, -34}, {-46, 0}, {46, 0}, {-46, 34}, {46, 34}},
}
local TABLE_CELL = {[2] = 0, [4] = 1, [6] = 2}

local PLATE_PHASES = {
    [client.TABLE_RENDER_MENUS] = "menu", [client.TABLE_RENDER_FULL_PLATES] = "p4",
    [client.TABLE_RENDER_THREE_QUARTER_FULL_PLATES] = "p3", [client.TABLE_RENDER_HALF_FULL_PLATES] = "p2",
    [client.TABLE_RENDER_QUARTER_FULL_PLATES] = "p1", [client.TABLE_RENDER_EMPTY_PLATES] = "p0",
    [client.TABLE_RENDER_DIRTY] = "dirty", [client.TABLE_RENDER_BEING_CLEANED] = "dirty",
}

local function inside(x, y, left, top, right, bottom) return x >= left and x < right and y >= top and y < bottom end
M.inside = inside

local function tableSprites(def, art, Z)
    local t = {def = def, seatItems = {}}
    t.sprite = art.stillSprite({{"table", "Level/Tables", TABLE_CELL[def.capacity] * 128, 0, 128, 128, 64, 64}})
    sprite.move(t.sprite, def.x, def.y, Z.TABLE)
    sprite.show(t.sprite, true)
    t.ring = art.stillSprite({{"ring", "Level/Tables", 384, 0, 128, 128, 64, 64}})
    sprite.move(t.ring, def.x, def.y, Z.RING)
    sprite.scale(t.ring, def.capacity == 6 and 1.25 or 1.05)
    t.target = art.effectSprite("ring", def.capacity == 6 and 2.4 or 2)
    sprite.move(t.target, def.x, def.y, Z.RING + 1)
    for i, seat in ipairs(M.SEATS[def.capacity]) do
        local s = art.itemSprite({"menu", "p4", "p3", "p2", "p1", "p0", "dirty"}, 0.5)
        sprite.move(s, def.x + (seat[1] < 0 and -17 or 17), def.y + seat[2], Z.PLATES)
        t.seatItems[i] = s
    end
    t.number = art.itemSprite({"number"}, 0.5)
    sprite.move(t.number, def.x, def.y, Z.PLATES + 1)
    t.icon = art.itemSprite({"skull", "shield"}, 0.8)
    sprite.move(t.icon, def.x, def.y - 10, Z.ICONS)
    t.cured = art.effectSprite("cured", 1.2)
    sprite.move(t.cured, def.x, def.y - 10, Z.ICONS + 1)
    t.sparkle = art.newSprite()
    local phase = sprite.addPhase(t.sparkle, "clean", 8, sprite.CYCLE)
    for f = 0, 3 do sprite.addFrame(t.sparkle, phase, "Level/Items", f * 64, 128, 64, 64, 32, 32) end
    sprite.move(t.sparkle, def.x, def.y, Z.PLATES + 2)
    t.cloud = art.newSprite()
    phase = sprite.addPhase(t.cloud, "fight", 6, sprite.CYCLE)
    for f = 0, 1 do sprite.addFrame(t.cloud, phase, "Level/Items", 256 + f * 64, 128, 64, 64, 32, 32) end
    sprite.move(t.cloud, def.x, def.y - 20, Z.CLOUD)
    sprite.scale(t.cloud, 1.6)
    t.dislike = art.stillSprite({{"dislike", "Level/Items", 0, 256, 64, 64, 32, 32}})
    sprite.move(t.dislike, def.x + 44, def.y - 58, Z.ICONS)
    sprite.scale(t.dislike, 0.7)
    return t
end

function M.new(ctx)
    local config, kitchen = ctx.config, ctx.config.kitchen
    local room = {}
    local tables = {}
    room.tables = tables
    for _, def in ipairs(config.tables) do tables[def.id] = tableSprites(def, ctx.art, ctx.Z) end

    function room.queueDef(q)
        for _, def in ipairs(config.queues) do
            if def.id == q then return def end
        end
    end

    function room.drawTable(id)
        local t = tables[id]
        if not t then return end
        local _, seated, _, _, _, render, icon = client.getTableState(id)
        local phase = PLATE_PHASES[render]
        local count = seated
        if render == client.TABLE_RENDER_DIRTY or render == client.TABLE_RENDER_BEING_CLEANED then
            count = math.max(1, seated)
        end
        for i, s in ipairs(t.seatItems) do
            local on = phase ~= nil and i <= count
            if on then sprite.phase(s, phase) end
            sprite.show(s, on)
        end
        sprite.show(t.number, render == client.TABLE_RENDER_TABLE_NUMBER)
        if render == client.TABLE_RENDER_BEING_CLEANED then
            if not t.cleaning then sprite.show(t.sparkle, true) end
            t.cleaning = true
        else
            t.cleaning = false
            sprite.show(t.sparkle, false)
        end
        if icon == client.TABLE_ICON_SKULL then sprite.phase(t.icon, "skull") end
        if icon == client.TABLE_ICON_SHIELD then sprite.phase(t.icon, "shield") end
        sprite.show(t.icon, icon ~= client.TABLE_ICON_NONE)
        if icon == client.TABLE_ICON_SHIELD and t.shownIcon ~= icon then
            sprite.show(t.cured, true)
            ctx.play("clean")
            ctx.after(ctx.dur(1.5), function() sprite.show(t.cured, false) end)
        end
        t.shownIcon = icon
    end

    -- Guests who cannot stand a neighbour: a cue over both tables while it lasts (the game flags the
    -- table of the one who minds; the one minded is found here), while both groups sit at them: a
    -- group still walking to its chairs, or already walking out, leaves its table looking empty.
    local function seated(customer)
        local g = ctx.guests.groups[customer]
        return not g or (g.seated ~= false and not g.leaving)
    end
    -- --trace=cues: each table's cue as it comes, with how far its guests stand from their chairs.
    local function traceCue(id)
        if not core.isTracing("cues") then return end
        local g = ctx.guests.groups[select(5, client.getTableState(id))]
        local away = 0
        for i, m in ipairs(g and g.members or {}) do
            local seat = g.seats and g.seats[math.min(i, #g.seats)]
            if seat then away = math.max(away, math.floor(math.sqrt((m.x - seat[1]) ^ 2 + (m.y - seat[2]) ^ 2) + 0.5)) end
        end
        core.trace("cues", string.format("dislike cue: table %d on, its guests %d px from their chairs", id, away))
    end
    local dislikes = {}
    for _, list in ipairs({kinds.attractions, config.attractions or {}}) do
        for _, a in ipairs(list) do dislikes[a.kind .. ">" .. a.neighbour] = a.value < 0 or nil end
    end
    function room.drawDislikes()
        local cue = {}
        for id in pairs(tables) do
            local _, _, _, _, customer, _, _, disturbed = client.getTableState(id)
            if disturbed and customer ~= -1 and seated(customer) then
                cue[id] = true
                local kind = select(8, client.getCustomerState(customer))
                for _, n in ipairs(config.neighbours) do
                    local other = (n[1] == id and n[2]) or (n[2] == id and n[1]) or nil
                    local guest = other and tables[other] and select(5, client.getTableState(other))
                    if guest and guest ~= -1 then
                        local _, _, render, _, _, _, _, otherKind = client.getCustomerState(guest)
                        if render ~= client.RENDER_LEAVING and render ~= client.RENDER_NONE and seated(guest) and
                           dislikes[tostring(kind) .. ">" .. tostring(otherKind)] then
                            cue[other] = true
                        end
                    end
                end
            end
        end
        local any = false
        for id, t in pairs(tables) do
            if cue[id] and not t.cueShown then traceCue(id) end
            t.cueShown = cue[id] == true
            sprite.show(t.dislike, t.cueShown)
            any = any or t.cueShown
        end
        if any then ctx.hud.board:once("dislike", nil, true) end
    end

    -- The dust cloud follows the fight, not the table: it hangs over a table while the guests seated
    -- there are a fight's victim (the level changes their state as a fight starts and stops).
    function room.drawFightClouds()
        for _, t in pairs(tables) do
            local _, _, _, _, customer = client.getTableState(t.def.id)
            local render = customer and customer ~= -1 and select(3, client.getCustomerState(customer))
            sprite.show(t.cloud, render == client.RENDER_FIGHTING)
        end
    end

    -- Situations the hints explain that no single event marks: the waiter with one hand full while
    -- another table wants to order, and a free table where the kind of guests waiting at a queue's
    -- front sat last (a table match to be had).
    function room.watchForHints()
        local board = ctx.hud.board
        local _, first, second = client.getWaiterState()
        local empty = client.WAITER_HAND_RENDER_EMPTY
        local oneHand = (first == empty) ~= (second == empty)
        for id in pairs(tables) do
            local capacity, seated, kind, _, customer, render = client.getTableState(id)
            if oneHand and render == client.TABLE_RENDER_MENUS and customer ~= -1 and
               select(3, client.getCustomerState(customer)) == client.RENDER_ORDERING then
                board:once("hands")
            end
            if kind ~= "" and customer == -1 and seated == 0 and render == client.TABLE_RENDER_EMPTY then
                for _, q in ipairs(config.queues) do
                    local front = client.getQueueCustomer(q.id, 1)
                    if front and front ~= -1 then
                        local size, _, _, _, _, _, _, frontKind = client.getCustomerState(front)
                        if size and frontKind == kind and size <= capacity then board:once("match") end
                    end
                end
            end
        end
    end

    -- Where the waiter stands to serve a table: on the side he comes from, so that he need not walk
    -- round it and its guests (behind it, above the guests' heads, when he comes from the kitchen).
    function room.tableSpot(id, fromY)
        local def = tables[id].def
        if fromY < def.y then return def.x, def.y - (def.capacity == 6 and 86 or 66) end
        return def.x, def.y + (def.capacity == 6 and 92 or 78)
    end

    function room.placeAt(x, y)
        local o, f = kitchen.order, kitchen.food
        if inside(x, y, o.left, o.top, o.right, o.bottom) then return "ko" end
        if inside(x, y, f.left, f.top, f.right, f.bottom) then return "kf" end
        for _, q in ipairs(config.queues) do
            if inside(x, y, q.left, config.queueTop, q.right, config.queueBottom) then
                return y < q.front + q.step / 2 and ("q" .. q.id .. "f") or ("q" .. q.id .. "b")
            end
        end
        for id, t in pairs(tables) do
            local halfHeight = t.def.capacity == 6 and 72 or 62
            if inside(x, y, t.def.x - 72, t.def.y - halfHeight, t.def.x + 72, t.def.y + halfHeight) then
                return "t" .. id
            end
        end
    end

    -- The tutorial and the computer player point at places by their codes.
    function room.pointOf(code)
        local o, f = kitchen.order, kitchen.food
        if code == "ko" then return (o.left + o.right) / 2, (o.top + o.bottom) / 2 end
        if code == "kf" then return (f.left + f.right) / 2, (f.top + f.bottom) / 2 end
        local q = room.queueDef(tonumber(code:match("^q(%d+)f$") or ""))
        if q then return q.x, q.front - 18 end
        local t = tables[tonumber(code:match("^t(%d+)$") or "")]
        if t then return t.def.x, t.def.y end
        q = room.queueDef(tonumber(code:match("^q(%d+)b$") or ""))
        if q then return q.x, q.front + q.step end
    end

    return room
end

return M
