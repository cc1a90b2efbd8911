-- The level layer's answers to the level's events about the guests, the tables, the waiter, the
-- kitchen and the points: each is drawn (guests walking, plates, points rising) and, where the
-- level waits for an animation, answered once it has played. Also the end of an evening of lives,
-- which the game leaves to the layer. (Rollo and the Murga answer in level_staff.lua, the spells
-- in level_spells.lua.) Registered once per layer, after the parts it draws with:
--
--   local answers = require("level_answers").register(ctx)
--   -- ctx: {config, width, speed, walk, room, guests, staff, spells, hud, player, after, dur, send,
--   --       play, booked, ended}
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

    return answers
end

return M
