-- The groups of guests as the player sees them: walking in, queueing, sitting down, their
-- patience bar, the feeling over their heads, the look the Murga and the zombify spell give them.
-- One per layer:
--
--   local guests = require("level_guests").new(ctx)
--   -- ctx: {config, walk, art, room, after, dur, send, Z, speed = {walk = pixels per second}}
--   guests.groups                 -- customer id -> {id, kind, size, members, icon, bar, effect, ...}
--   guests.add(id, kind, size)    -- the group's sprites, at the door
local kinds = require("guest_kinds")
local SEATS = require("level_room").SEATS

local M = {}

-- Where the members of a group of n stand with their feet at (x, y).
function M.clusterAt(n, x, y)
    local spots = {}
    for i = 1, n do spots[i] = {x + (i - (n + 1) / 2) * 18, y + ((i % 2) == 0 and 6 or 0)} end
    return spots
end

function M.leader(g) return g.members[1] end

function M.new(ctx)
    local config, walk, art = ctx.config, ctx.walk, ctx.art
    local guests = {clusterAt = M.clusterAt, leader = M.leader}
    local groups = {}
    guests.groups = groups

    function guests.add(id, kindName, size)
        local kind = kinds.find(kindName) or kinds[1]
        local g = {id = id, kind = kind, size = size, members = {}}
        for i = 1, size do g.members[i] = walk.walker(art.personSprite(kind.row), config.door.x, config.door.y) end
        g.icon = art.itemSprite({"happy", "angry", "laughing"}, 0.5)
        g.bar = art.itemSprite({"s0", "s1", "s2", "s3", "s4", "s5"}, 0.75)
        groups[id] = g
        return g
    end

    function guests.walkGroup(g, spots, speed, done)
        local pending = #g.members
        for i, m in ipairs(g.members) do
            local s = spots[math.min(i, #spots)]
            walk.walkTo(m, s[1], s[2], speed, function()
                pending = pending - 1
                if pending == 0 and done then done() end
            end)
        end
    end

    function guests.showGroup(g, on)
        g.visible = on
        for _, m in ipairs(g.members) do sprite.show(m.sprite, on) end
    end

    -- The patience bar under the group: one segment per 20 points of satisfaction.
    function guests.drawPatience(g)
        local _, satisfaction = client.getCustomerState(g.id)
        sprite.phase(g.bar, "s" .. math.max(0, math.min(5, math.ceil((satisfaction or 0) / 20))))
        if not g.barShown then
            g.barShown = true
            sprite.show(g.bar, true)
        end
    end
    function guests.hidePatience(g)
        g.barShown = false
        sprite.show(g.bar, false)
    end

    function guests.layoutQueue(q)
        local def = ctx.room.queueDef(q)
        if not def then return end
        for i = 1, client.getQueueCount(q) do
            local g = groups[client.getQueueCustomer(q, i)]
            if g and not g.leaving and g.visible then
                guests.walkGroup(g, M.clusterAt(g.size, def.x, def.front + (i - 1) * def.step), ctx.speed.walk)
            end
        end
    end

    -- The game seats a group at once; here it walks to its chairs, and counts as seated (g.seated)
    -- for what is drawn over the table only once every member has sat down.
    function guests.seatGroup(g, tableId)
        local t = ctx.room.tables[tableId]
        local spots = {}
        for i, seat in ipairs(SEATS[t.def.capacity]) do spots[i] = {t.def.x + seat[1], t.def.y + seat[2] + 14} end
        g.seats, g.seated = spots, false
        guests.showGroup(g, true)
        guests.walkGroup(g, spots, ctx.speed.walk, function()
            g.seated = true
            ctx.room.drawDislikes()
        end)
    end

    -- A feeling above the group's first member for a moment; the level hears when it is over.
    local EMOTION_PHASES = {[client.HAPPY] = "happy", [client.ANGRY] = "angry", [client.LAUGHING] = "laughing"}
    function guests.showEmotion(g)
        local _, _, _, emotion = client.getCustomerState(g.id)
        local phase = EMOTION_PHASES[emotion]
        g.emotionSerial = (g.emotionSerial or 0) + 1
        local serial = g.emotionSerial
        if phase then
            sprite.phase(g.icon, phase)
            sprite.show(g.icon, true)
        end
        ctx.after(ctx.dur(1.2), function()
            if g.emotionSerial == serial then sprite.show(g.icon, false) end
            ctx.send(client.EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED, g.id)
        end)
    end

    -- The lasting look of a group: frightened while the Murga is here, a green haze once zombified.
    function guests.drawGroupEffect(g)
        local _, _, render, _, _, _, _, kind = client.getCustomerState(g.id)
        local effect = nil
        if render == client.RENDER_FRIGHTENED then effect = "frightened" elseif kind == "zombie" then effect = "zombify" end
        if g.leaving or not g.visible then effect = nil end
        if effect ~= g.effectName then
            g.effectName = effect
            if g.effect then sprite.show(g.effect, false) end
            if effect then
                g.effects = g.effects or {}
                g.effects[effect] = g.effects[effect] or art.effectSprite(effect, effect == "zombify" and 1.4 or 0.8)
                g.effect = g.effects[effect]
                sprite.show(g.effect, true)
            else
                g.effect = nil
            end
        end
    end

    -- Every frame: the icons, bars and effects follow the groups' first members, and the arrow
    -- points at the group at the front of the selected queue.
    function guests.follow(selectArrow)
        local Z = ctx.Z
        local selected = client.getSelectedQueue()
        local def = ctx.room.queueDef(selected)
        if def and client.getQueueCount(selected) > 0 then
            local g = groups[client.getQueueCustomer(selected, 1)]
            local m = g and M.leader(g)
            sprite.move(selectArrow, def.x, (m and m.y or def.front) - 64, Z.ICONS)
            sprite.show(selectArrow, true)
        else
            sprite.show(selectArrow, false)
        end
        for _, g in pairs(groups) do
            local m = M.leader(g)
            if m and g.visible then
                sprite.move(g.icon, m.x, m.y - 72, Z.ICONS)
                sprite.move(g.bar, m.x, m.y + 8, Z.ICONS - 1)
                if g.effect then sprite.move(g.effect, m.x + (g.size - 1) * 9, m.y - 30, Z.ICONS + 1) end
            end
        end
    end

    return guests
end

return M
