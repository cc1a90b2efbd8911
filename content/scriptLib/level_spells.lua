-- The spell bar on the wall by the kitchen (a slot per spell the evening offers, greyed with its
-- cool-down counting down, ringed while it waits for its target or runs), casting, the places
-- that light up as the level's targets, and the spells' effects when the level reports them. One
-- per layer, made after the tables and the guests:
--
--   local spells = require("level_spells").new(ctx)
--   -- ctx: {config, scale, ended, cooldowns, speedTime, speed, Z, art, room, guests, after, dur, play, screenshot}
--   spells.bar                    -- in bar order: {name, sprite, ring, label, x, y}
--   spells.cast(name)             -- true when the spell was cast
--   spells.castCount              -- name -> how often it was cast
--   spells.highlight              -- {option, a, b}: what the level last asked to light up
--   spells.lit(id, option, a, b), spells.drawHighlights(), spells.drawBar()
local widgets = require("menu_widgets")
local levels = require("levels")

local M = {}

local SPELL_COLUMN = {}
for i, name in ipairs(levels.spellOrder) do SPELL_COLUMN[name] = i - 1 end

-- The highlights that mark a spell's targets (the others are the waiter's places).
local SPELL_OPTIONS = {
    [client.TABLE_OPTION_HIGHLIGHT_MIN_OCCUPATION] = true, [client.TABLE_OPTION_HIGHLIGHT_TABLESWAP] = true,
    [client.TABLE_OPTION_HIGHLIGHT_MURGA_SPELL] = true, [client.TABLE_OPTION_HIGHLIGHT_PATIENCE] = true,
    [client.TABLE_OPTION_HIGHLIGHT_RAINCHECK] = true, [client.TABLE_OPTION_HIGHLIGHT_ZOMBIFY] = true,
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

function M.new(ctx)
    local config, Z, art = ctx.config, ctx.Z, ctx.art
    local spells = {}

    local bar = {}
    spells.bar = bar
    local x = 44
    for _, name in ipairs(levels.spellOrder) do
        for _, available in ipairs(config.spells) do
            if available == name then
                local column = SPELL_COLUMN[name]
                local slot = {name = name, x = x, y = 98}   -- on the wall by the kitchen, clear of the door and the queues
                slot.sprite = art.stillSprite({{"ready", "Level/Spells", column * 64, 0, 64, 64, 32, 32},
                                               {"grey", "Level/Spells", column * 64, 64, 64, 64, 32, 32}})
                sprite.scale(slot.sprite, 0.8)
                sprite.move(slot.sprite, x, slot.y, Z.BAR)
                sprite.show(slot.sprite, true)
                slot.ring = art.effectSprite("ring", 1)
                sprite.move(slot.ring, x, slot.y, Z.BAR + 1)
                slot.label = widgets.label("", "Gui/Small", x, slot.y - 12, 56, 24)
                gui.setTextColor(slot.label, 0xFFFFFFFF)
                bar[#bar + 1] = slot
                x = x + 62
            end
        end
    end

    function spells.drawBar()
        for _, slot in ipairs(bar) do
            local state, progress = client.getSpellState(slot.name)
            local caption = ""
            if state == client.SPELL_COOLDOWN then
                caption = tostring(math.ceil(progress * ctx.cooldowns[slot.name] / ctx.scale))
            elseif state == client.SPELL_ACTIVE then
                caption = tostring(math.ceil(progress * ctx.speedTime / ctx.scale))
            end
            local look = (state == client.SPELL_COOLDOWN or ctx.ended) and "grey" or "ready"
            if slot.look ~= look then
                slot.look = look
                sprite.phase(slot.sprite, look)
            end
            if slot.caption ~= caption then
                slot.caption = caption
                gui.setTextCaption(slot.label, caption)
                core.trace("captions", "spell bar: " .. slot.name .. " " .. state .. " " .. caption)
            end
            local waiting = state == client.SPELL_WAITING or state == client.SPELL_ACTIVE
            if slot.waiting ~= waiting then
                slot.waiting = waiting
                sprite.show(slot.ring, waiting)
            end
        end
    end

    -- The player's way to cast: the level takes the spell on the next frame; a spell that needs a
    -- target waits for the next click on the restaurant.
    local castCount = {}
    spells.castCount = castCount
    function spells.cast(name)
        local state = client.getSpellState(name)
        -- While the Murga is here every click belongs to the cure: no spell could get its target.
        if state ~= client.SPELL_IDLE or client.getSpellState("murga") == client.SPELL_ACTIVE then return false end
        client.addSpellTask(name)
        ctx.play("spell")
        castCount[name] = (castCount[name] or 0) + 1
        core.log("level: spell " .. name .. " cast")
        return true
    end

    -- Selectable places light up: tables with their rings, queue fronts with a ring of their own.
    local queueRings = {}
    for _, q in ipairs(config.queues) do
        queueRings[q.id] = art.effectSprite("ring", 1.6)
        sprite.move(queueRings[q.id], q.x, q.front - 20, Z.RING)
    end

    local highlight = {option = client.TABLE_OPTION_HIGHLIGHT_CLEAR, a = 0, b = 0}
    spells.highlight = highlight
    function spells.lit(id, option, a, b)
        local capacity, seated, kind, _, customer, render, icon = client.getTableState(id)
        local guestOk = customer ~= -1
        if guestOk then
            local _, _, guestRender = client.getCustomerState(customer)
            guestOk = guestRender ~= client.RENDER_LEAVING and guestRender ~= client.RENDER_FIGHTING and
                      guestRender ~= client.RENDER_NONE
        end
        if option == client.TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY then
            return capacity >= a and seated == 0 and customer == -1 and render == client.TABLE_RENDER_EMPTY
        elseif option == client.TABLE_OPTION_HIGHLIGHT_DELIVER_FOOD then
            return render == client.TABLE_RENDER_TABLE_NUMBER and (seated == a or seated == b)
        elseif option == client.TABLE_OPTION_HIGHLIGHT_MIN_OCCUPATION then
            return guestOk or customer == -1
        elseif option == client.TABLE_OPTION_HIGHLIGHT_TABLESWAP then
            return id ~= a and client.canSwapTables(a, id)
        elseif option == client.TABLE_OPTION_HIGHLIGHT_MURGA_SPELL then
            return icon == client.TABLE_ICON_SKULL
        elseif option == client.TABLE_OPTION_HIGHLIGHT_PATIENCE then
            return guestOk
        elseif option == client.TABLE_OPTION_HIGHLIGHT_ZOMBIFY then
            return guestOk and kind ~= "zombie"
        end
        return false
    end

    function spells.drawHighlights()
        local option, a, b = highlight.option, highlight.a, highlight.b
        local spell = SPELL_OPTIONS[option] == true
        for id, t in pairs(ctx.room.tables) do
            local lit = spells.lit(id, option, a, b) == true
            sprite.show(t.ring, lit and not spell)
            sprite.show(t.target, lit and spell)
        end
        for _, q in ipairs(config.queues) do
            local lit = (option == client.TABLE_OPTION_HIGHLIGHT_PATIENCE or
                         option == client.TABLE_OPTION_HIGHLIGHT_RAINCHECK) and client.getQueueCount(q.id) > 0
            sprite.show(queueRings[q.id], lit)
        end
    end

    answerSpells(ctx)
    return spells
end

return M
