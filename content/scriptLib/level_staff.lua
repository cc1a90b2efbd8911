-- The restaurant's own people and things: the waiter with what he carries, the items bought in
-- the shop, the kitchen's steam and its counter of plates ready, Rollo the dog who breaks up
-- fights, and the Murga with its clock; Rollo and the Murga answer the level's events of theirs.
-- One per layer, made after the HUD and the tables:
--
--   local staff = require("level_staff").new(ctx)
--   -- ctx: {config, scale, now, murgaTimeout, width, speed, Z, walk, art, hud, room, after, dur, send,
--   --       play, screenshot}
--   staff.waiter, staff.rollo, staff.murga    -- walkers (level_walkers.lua)
--   staff.spotOf(code)            -- where the waiter stands to serve a place, nil where he need not go
--   staff.drawHands(), staff.drawCounter(), staff.showSteam(on), staff.drawMurgaClock()
local widgets = require("menu_widgets")
local shopItems = require("shop_items")
local T = widgets.text

local M = {}

local HAND_PHASES = {[client.WAITER_HAND_RENDER_ORDER] = "order", [client.WAITER_HAND_RENDER_CLOCHE] = "cloche",
                     [client.WAITER_HAND_RENDER_CURE] = "cloche"}

local function on(id, handler) gui.attachHandler(-1, id, function(_, ...) handler(...) end) end

-- The Murga: it comes in, waits while the waiter carries the cure to the marked tables, and either
-- slinks off or roars and strikes the guests still marked.
local function answerMurga(ctx, staff)
    local config, walk = ctx.config, ctx.walk
    local murga = staff.murga
    on(client.EVENT_TYPE_LEVEL_CHANGE_MURGA_STATE, function(state)
        staff.murgaState = state
        core.log("level: murga state " .. state)
        local spot, door = config.murgaSpot, config.murgaDoor
        if state == client.MURGA_ENTERING then
            ctx.play("murga")
            ctx.hud.board:once("murga", nil, true)
            walk.place(murga, door.x, door.y)
            sprite.phase(murga.sprite, "walk")
            sprite.show(murga.sprite, true)
            walk.walkTo(murga, spot.x, spot.y, ctx.speed.murga, function()
                sprite.phase(murga.sprite, "idle")
                ctx.send(client.EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED, client.MURGA_ENTERING)
            end)
        elseif state == client.MURGA_READY then
            ctx.after(ctx.dur(0.4), function() ctx.screenshot("murga") end)
        elseif state == client.MURGA_LOOSES then
            sprite.phase(murga.sprite, "leave")
            walk.walkTo(murga, door.x, door.y, ctx.speed.murga * 1.6, function()
                sprite.show(murga.sprite, false)
                ctx.send(client.EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED, client.MURGA_LOOSES)
            end)
        elseif state == client.MURGA_ATTACK then
            sprite.phase(murga.sprite, "roar")
            ctx.play("murga")
            ctx.after(ctx.dur(1.5), function()
                sprite.phase(murga.sprite, "leave")
                walk.walkTo(murga, door.x, door.y, ctx.speed.murga * 1.6, function() sprite.show(murga.sprite, false) end)
                ctx.send(client.EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED, client.MURGA_ATTACK)
            end)
        end
        if state ~= client.MURGA_READY then gui.setTextCaption(staff.murgaClock, "") end
    end)
end

-- Fights, and Rollo who breaks them up.
local function answerRollo(ctx, staff)
    local config, walk, talk, width = ctx.config, ctx.walk, ctx.hud.talk, ctx.width
    local rollo = staff.rollo
    on(client.EVENT_TYPE_LEVEL_FIGHT_START, function(attacker, victim)
        ctx.play("fight")
        ctx.hud.board:once("fight", nil, true)
        core.log("level: group " .. attacker .. " picks a fight with group " .. victim)
    end)

    on(client.EVENT_TYPE_LEVEL_ROLLO_JUMP, function(tableId)
        ctx.play("leap")
        sprite.phase(rollo.sprite, "jump")
        local t = ctx.room.tables[tableId]
        if t then
            rollo.bubble = talk:say(T("level.rollo.line"), rollo.x, rollo.y - 50, ctx.dur(1.6),
                                    function() return rollo.x, rollo.y - 50 end)
            if not rollo.shot then
                rollo.shot = true
                ctx.after(ctx.dur(0.3), function() ctx.screenshot("speech_rollo") end)
            end
            walk.walkTo(rollo, t.def.x, t.def.y + 30, ctx.speed.rollo,
                        function() ctx.send(client.EVENT_TYPE_LEVEL_ROLLO_LANDED) end)
        else
            walk.walkTo(rollo, config.rolloHome.x, config.rolloHome.y, ctx.speed.rollo, function()
                sprite.phase(rollo.sprite, "sleep")
                ctx.send(client.EVENT_TYPE_LEVEL_ROLLO_LANDED)
            end)
        end
    end)

    on(client.EVENT_TYPE_LEVEL_ROLLO_GRAB, function(first, second)
        -- The fighters have their say as Rollo carries them off, one each side of him (the pair kept
        -- inside the view, so that neither covers the other).
        talk:hush(rollo.bubble)
        local middle = math.max(talk.WIDTH + 8, math.min(width - talk.WIDTH - 8, rollo.x))
        for i, key in ipairs({first, second}) do
            if key ~= "" then
                talk:say(T(key), middle + (i == 1 and -1 or 1) * (talk.WIDTH / 2 + 4), rollo.y - 60, ctx.dur(2.2))
            end
        end
        if not rollo.grabShot then
            rollo.grabShot = true
            ctx.after(ctx.dur(0.3), function() ctx.screenshot("speech_guests") end)
        end
        ctx.after(ctx.dur(0.8), function() ctx.send(client.EVENT_TYPE_LEVEL_ROLLO_GRABBED) end)
    end)

    on(client.EVENT_TYPE_LEVEL_KICK_CUSTOMER, function(tableId, id)
        ctx.after(ctx.dur(0.5), function() ctx.send(client.EVENT_TYPE_LEVEL_CUSTOMER_KICKED, id) end)
    end)
end

function M.new(ctx)
    local config, Z, walk, art = ctx.config, ctx.Z, ctx.walk, ctx.art
    local kitchen = config.kitchen
    local staff = {}

    local waiter = walk.walker(art.personSprite(shopItems.waiterRow()), kitchen.food.spotX, kitchen.food.spotY,
                               Z.WAITER)
    staff.waiter = waiter
    sprite.show(waiter.sprite, true)
    local shown = shopItems.furnish(art.stillSprite, Z.RING + 1)
    if #shown > 0 then core.log("level: bought items shown: " .. table.concat(shown, ", ")) end
    local hands = {art.itemSprite({"order", "cloche"}, 0.42), art.itemSprite({"order", "cloche"}, 0.42)}
    local speedTrail = art.effectSprite("speed", 1)

    -- The waiter walks at the speed the level gives him (the speed spell and the shoes change it).
    function staff.waiterSpeed() return select(4, client.getWaiterState()) end

    function staff.spotOf(code)
        if code == "ko" then return kitchen.order.spotX, kitchen.order.spotY end
        if code == "kf" then return kitchen.food.spotX, kitchen.food.spotY end
        local t = code:match("^t(%d)$")
        if t and ctx.room.tables[tonumber(t)] then return ctx.room.tableSpot(tonumber(t), waiter.y) end
    end

    function staff.drawHands()
        local _, first, second = client.getWaiterState()
        for i, value in ipairs({first, second}) do
            local phase = HAND_PHASES[value]
            if phase then sprite.phase(hands[i], phase) end
            sprite.show(hands[i], phase ~= nil)
            sprite.move(hands[i], waiter.x + (i == 1 and -17 or 17), waiter.y - 24, Z.WAITER + 9)
        end
        local running = client.getSpellState("speed") == client.SPELL_ACTIVE
        if running then sprite.move(speedTrail, waiter.x - 20, waiter.y - 26, Z.WAITER - 1) end
        sprite.show(speedTrail, running)
    end

    local steam = art.newSprite()
    local steamPhase = sprite.addPhase(steam, "play", 8, sprite.CYCLE)
    for f = 0, 7 do
        sprite.addFrame(steam, steamPhase, "Sprites/Steam", (f % 4) * 64, math.floor(f / 4) * 64, 64, 64, 32, 64)
    end
    sprite.move(steam, 660, 78, Z.PLATES)
    function staff.showSteam(on) sprite.show(steam, on) end

    local counterPlates, counterLabels = {}, {}
    for i = 1, 4 do
        counterPlates[i] = art.itemSprite({"cloche"}, 0.75)
        sprite.move(counterPlates[i], 806 + (i - 1) * 58, 118, Z.PLATES)
        counterLabels[i] = widgets.label("", "Gui/Small", 830 + (i - 1) * 58, 96, 30, 20)
        gui.setTextColor(counterLabels[i], 0xFF202028)
    end
    function staff.drawCounter()
        local ready = client.getNumberOfPreparedOrders() or 0
        for i = 1, 4 do
            local size = i <= ready and client.getPreparedOrderSize(i) or nil
            sprite.show(counterPlates[i], size ~= nil)
            gui.setTextCaption(counterLabels[i], size and tostring(size) or "")
        end
    end

    -- Rollo runs along the aisles in long bounds.
    local rolloSprite = art.stillSprite({{"sleep", "Level/Items", 384, 128, 64, 64, 32, 48},
                                         {"jump", "Level/Items", 448, 128, 64, 64, 32, 48}})
    local rollo = walk.walker(rolloSprite, config.rolloHome.x, config.rolloHome.y, Z.ROLLO)
    staff.rollo = rollo
    rollo.noWalkPhase = true
    rollo.hop = function() return rollo.route and math.abs(math.sin(ctx.now / ctx.scale * 9)) * 26 or 0 end
    sprite.show(rolloSprite, true)

    local murga = art.newSprite()
    local function murgaPhase(name, row, first)
        local p = sprite.addPhase(murga, name, 3 / ctx.scale, sprite.CYCLE)
        for f = 0, 1 do sprite.addFrame(murga, p, "Level/Murga", (first + f) * 96, row * 96, 96, 96, 48, 90) end
    end
    murgaPhase("idle", 0, 0)
    murgaPhase("walk", 0, 2)
    murgaPhase("roar", 1, 0)
    murgaPhase("leave", 1, 2)
    staff.murga = walk.walker(murga, config.murgaDoor.x, config.murgaDoor.y, Z.MURGA)
    staff.murga.noWalkPhase = true
    staff.murgaClock = widgets.label("", "Gui/Text", config.murgaSpot.x, config.murgaSpot.y - 118, 80, 30)
    gui.setTextColor(staff.murgaClock, 0xFFFFE040)
    staff.murgaState = client.MURGA_IDLE   -- as the level last reported it

    -- While it waits for the cure, the seconds left until it strikes.
    function staff.drawMurgaClock()
        if staff.murgaState ~= client.MURGA_READY then return end
        local _, progress = client.getSpellState("murga")
        gui.setTextCaption(staff.murgaClock, tostring(math.ceil(progress * ctx.murgaTimeout / ctx.scale)))
    end

    answerMurga(ctx, staff)
    answerRollo(ctx, staff)
    return staff
end

return M
