-- The level layer's answers to the level's events: each one is drawn (guests walking, plates,
-- points rising, Rollo's leaps, the Murga, the spells' effects) and, where the level waits for an
-- animation, answered once it has played. Also the end of an evening of lives, which the game
-- leaves to the layer. Registered once per layer:
--
--   local answers = require("level_answers").register(ctx)
--   -- ctx: {config, width, speed, walk, art, room, guests, staff, spells, hud, player,
--   --       after, dur, send, play, screenshot, booked, ended}
--   answers.checkLivesEnd()       -- ends an evening of lives once every group has gone
local widgets = require("menu_widgets")
local T = widgets.text

local M = {}

local BONUS_NAMES = {
    [client.POINTS_TYPE_TIP] = "points.tip", [client.POINTS_TYPE_STREAK] = "points.streak",
    [client.POINTS_TYPE_TABLE_MATCH] = "points.match", [client.POINTS_TYPE_PATTERN] = "points.bonus",
}
local GAME_EVENT_SOUNDS = {
    [client.GAME_EVENT_ORDER_READY] = "bell", [client.GAME_EVENT_CUSTOMER_EATING] = "serve",
}

local function on(id, handler) gui.attachHandler(-1, id, function(_, ...) handler(...) end) end

-- Spells as the player sees them: effects on the guests and tables they touched.
local function answerSpells(ctx)
    local config, room, guests, art = ctx.config, ctx.room, ctx.guests, ctx.art
    local tables, groups = room.tables, guests.groups
    local swapFirst = nil
    local spellShots = {}
    on(client.EVENT_TYPE_LEVEL_SPELL, function(name, action, a, b, flag)
        core.log("level: spell " .. name .. " action " .. action .. " " .. a .. " " .. b .. " " .. flag)
        if action ~= client.SPELL_ACTION_CLICK and not (action == client.SPELL_ACTION_ACTIVATE and name == "speed") then
            if action == client.SPELL_ACTION_FAIL then ctx.play("walkout") end
            return
        end
        if name == "patience" then
            if tables[a] then art.flash("patience", tables[a].def.x, tables[a].def.y - 40, 1.2) end
            local q = room.queueDef(b)
            if q then art.flash("patience", q.x, q.front - 60, 1.2) end
        elseif name == "raincheck" then
            local q = room.queueDef(b)
            if q then art.flash("raincheck", q.x, q.front - 40, 1.2) end
            -- The group sent away walks out of the door; it comes in again when it arrives anew.
            local function queued(id)
                for i = 1, client.getQueueCount(b) do
                    if client.getQueueCustomer(b, i) == id then return true end
                end
                return false
            end
            for id, g in pairs(groups) do
                local _, _, _, _, tableId, queueId = client.getCustomerState(id)
                if g.visible and not g.leaving and tableId == -1 and queueId == b and not queued(id) then
                    guests.hidePatience(g)
                    guests.walkGroup(g, guests.clusterAt(g.size, config.door.x, config.door.y), ctx.speed.walk,
                                     function()
                        if not queued(id) then guests.showGroup(g, false) end
                    end)
                end
            end
        elseif name == "zombify" then
            if tables[a] then art.flash("zombify", tables[a].def.x, tables[a].def.y, 1.8) end
        elseif name == "tableswap" then
            if flag == 0 then
                swapFirst = a
            else
                for _, id in ipairs({swapFirst, a}) do
                    if tables[id] then art.flash("tableswap", tables[id].def.x, tables[id].def.y, 1.6) end
                end
                -- The guests of both tables change places.
                for _, id in ipairs({swapFirst, a}) do
                    local _, _, _, _, customer = client.getTableState(id)
                    if groups[customer] then guests.seatGroup(groups[customer], id) end
                end
            end
        end
        if flag == 1 or name == "speed" then
            ctx.play("spell")
            if not spellShots[name] then
                spellShots[name] = true
                ctx.after(ctx.dur(0.3), function() ctx.screenshot("spell_" .. name) end)
            end
        end
    end)
end

-- The Murga: it comes in, waits while the waiter carries the cure to the marked tables, and either
-- slinks off or roars and strikes the guests still marked.
local function answerMurga(ctx)
    local config, staff, walk = ctx.config, ctx.staff, ctx.walk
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
local function answerRollo(ctx)
    local config, walk, talk, width = ctx.config, ctx.walk, ctx.hud.talk, ctx.width
    local rollo = ctx.staff.rollo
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

-- Points rise where they were earned: over the table, over the queue, or under the title.
local function answerPoints(ctx)
    local config, room, hud = ctx.config, ctx.room, ctx.hud
    on(client.EVENT_TYPE_LEVEL_POINTS_CHANGE, function(kind, tableId, queue, amount)
        local x, y = ctx.width / 2, 60
        if room.tables[tableId] then
            x, y = room.tables[tableId].def.x, room.tables[tableId].def.y - 70
        elseif room.queueDef(queue) then
            x, y = room.queueDef(queue).x, config.queueTop + 10
        end
        if kind == client.POINTS_TYPE_TIP then ctx.play("coin") end
        if kind == client.POINTS_TYPE_SERVICE and amount == 20 then ctx.play("order") end
        if kind == client.POINTS_TYPE_SERVICE and amount == 40 then ctx.play("pay") end
        local points = math.floor(amount + 0.5)
        if kind == client.POINTS_TYPE_PENALTY then
            hud.floatText("-" .. points, x, y, 0xFFFF5040)
        elseif kind == client.POINTS_TYPE_SERVICE then
            hud.floatText("+" .. points, x, y, 0xFFFFF3A0)
        else
            -- A bonus says what it is for, in the words of the result's bonus line.
            local name = T(BONUS_NAMES[kind] or "points.bonus")
            if kind == client.POINTS_TYPE_STREAK then
                name = name .. " \195\151" .. math.floor(amount / client.POINTS_STREAK_BONUS + 0.5)
                hud.board:once("streak")
            elseif kind == client.POINTS_TYPE_TABLE_MATCH then
                hud.board:once("match")
            end
            hud.floatText(name .. " +" .. points, x, y, 0xFF80FF80, 200)
        end
    end)
end

function M.register(ctx)
    local config, room, guests, staff, spells, walk = ctx.config, ctx.room, ctx.guests, ctx.staff, ctx.spells, ctx.walk
    local tables, groups = room.tables, guests.groups
    local answers = {}

    on(client.EVENT_TYPE_LEVEL_ADD_CUSTOMER, function(id, kindName, size) guests.add(id, kindName, size) end)

    on(client.EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_QUEUE, function(id, q)
        local g = groups[id]
        if not g then return end
        if not g.arrived then
            g.arrived = true
            for i, m in ipairs(g.members) do walk.place(m, config.door.x + (i - 1) * 14, config.door.y) end
            guests.showGroup(g, true)
            guests.drawPatience(g)
            core.log("level: group " .. id .. " arrives in queue " .. q)
        elseif not g.visible then
            -- Back from a rain check: in through the door again.
            for i, m in ipairs(g.members) do walk.place(m, config.door.x + (i - 1) * 14, config.door.y) end
            guests.showGroup(g, true)
            guests.drawPatience(g)
        end
        guests.layoutQueue(q)
    end)

    on(client.EVENT_TYPE_LEVEL_REMOVE_CUSTOMER_FROM_QUEUE, function(id, q) guests.layoutQueue(q) end)
    on(client.EVENT_TYPE_LEVEL_MOVE_CUSTOMER_AMONGST_QUEUE, function(id, from, to)
        guests.layoutQueue(from)
        guests.layoutQueue(to)
    end)

    on(client.EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_TABLE, function(id, tableId)
        local g = groups[id]
        if not g or not tables[tableId] then return end
        guests.seatGroup(g, tableId)
        ctx.play("seat")
        core.log("level: group " .. id .. " seated at table " .. tableId)
    end)

    on(client.EVENT_TYPE_LEVEL_CUSTOMER_CHANGE_SATISFACTION, function(id)
        local g = groups[id]
        if g then
            guests.showEmotion(g)
            if not g.leaving then guests.drawPatience(g) end
            guests.drawGroupEffect(g)
        end
    end)

    on(client.EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE, function(id)
        room.drawFightClouds()
        local g = groups[id]
        if not g then return end
        local _, _, render, _, tableId = client.getCustomerState(id)
        -- Only a fight's attacker is drawn as nothing while at a table: it is inside the dust cloud at
        -- the victim's table.
        if render == client.RENDER_NONE and tableId ~= -1 then
            guests.showGroup(g, false)
            guests.hidePatience(g)
        end
        guests.drawGroupEffect(g)
    end)

    -- In the levels with lives the game keeps no clock and never ends a level by itself while lives
    -- are left: the evening is over when every booked group has gone and every table is clean.
    local gone, goneCount = {}, 0   -- customers the level reported gone (game event "left")
    function answers.checkLivesEnd()
        if not config.lives or ctx.ended then return end
        if goneCount < ctx.booked then return end
        for id in pairs(tables) do
            local _, _, _, _, customer, render = client.getTableState(id)
            if customer ~= -1 or render ~= client.TABLE_RENDER_EMPTY then return end
        end
        local score = client.getScores()
        local code = score >= config.targetScore and client.LEVEL_END_CODE_TASKS_COMPLETE or
                     client.LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE
        ctx.send(client.EVENT_TYPE_LEVEL_ENDED, code)
    end

    on(client.EVENT_TYPE_LEVEL_CUSTOMER_LEAVING, function(id)
        local g = groups[id]
        if not g or g.leaving then return end
        g.leaving = true
        guests.hidePatience(g)
        guests.drawGroupEffect(g)
        local _, satisfaction = client.getCustomerState(id)
        if (satisfaction or 0) <= 0 then ctx.play("walkout") end
        -- A fight's attacker was hidden in the dust cloud: it reappears where it sat.
        guests.showGroup(g, true)
        guests.walkGroup(g, guests.clusterAt(g.size, config.door.x, config.door.y), ctx.speed.leave, function()
            guests.showGroup(g, false)
            sprite.show(g.icon, false)
            ctx.send(client.EVENT_TYPE_LEVEL_CUSTOMER_LEFT, id)
        end)
    end)

    on(client.EVENT_TYPE_LEVEL_TABLE_STATE_CHANGE, function(id)
        room.drawTable(id)
        room.drawDislikes()
        spells.drawHighlights()
    end)

    on(client.EVENT_TYPE_LEVEL_TABLE_OPTION_HIGHLIGHT, function(option, a, b)
        local highlight = spells.highlight
        highlight.option, highlight.a, highlight.b = option, a, b
        if ctx.player then ctx.player:highlight(option, a, b) end
        spells.drawHighlights()
    end)
    on(client.EVENT_TYPE_LEVEL_UPDATE_HIGHLIGHTS, spells.drawHighlights)

    on(client.EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE, function(code)
        staff.drawHands()
        local busy = client.getWaiterState()
        if code == "" or busy ~= 1 then return end
        local x, y = staff.spotOf(code)
        if not x then
            ctx.send(client.EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, code)
            return
        end
        walk.walkTo(staff.waiter, x, y, staff.waiterSpeed,
                    function() ctx.send(client.EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, code) end)
    end)

    on(client.EVENT_TYPE_LEVEL_KITCHEN_STATE_CHANGE, staff.drawCounter)
    on(client.EVENT_TYPE_LEVEL_COOK_STATE_CHANGE, function(busy) staff.showSteam(busy == 1) end)

    on(client.EVENT_TYPE_LEVEL_CLEAN_TABLE, function(tableId)
        ctx.play("clean")
        ctx.after(ctx.dur(1.5), function() ctx.send(client.EVENT_TYPE_LEVEL_TABLE_CLEANED, tableId) end)
    end)
    -- Scripts hear the cleaning before the level does: look again on the next frame.
    on(client.EVENT_TYPE_LEVEL_TABLE_CLEANED, function() ctx.after(0, function() answers.checkLivesEnd() end) end)

    answerPoints(ctx)

    -- The story of the evening goes to the log as well: "level: event <game event> <id>".
    on(client.EVENT_TYPE_LEVEL_GAME_EVENT, function(code, id)
        core.log("level: event " .. code .. " " .. id)
        if code == client.GAME_EVENT_CUSTOMER_LEFT and not gone[id] then
            gone[id] = true
            goneCount = goneCount + 1
            ctx.after(0, function() answers.checkLivesEnd() end)
        end
        if GAME_EVENT_SOUNDS[code] then ctx.play(GAME_EVENT_SOUNDS[code]) end
    end)

    answerRollo(ctx)
    answerSpells(ctx)
    answerMurga(ctx)
    return answers
end

return M
