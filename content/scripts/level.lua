-- A level: one evening in one of the restaurants. The layer plays whichever level of the series the
-- game names as current (client.getCurrentLevel, data in scriptLib/level_R_N.lua): it builds the
-- level through the client library, draws it with sprites (guests, waiter, tables, plates, icons,
-- Rollo, the Murga, spell effects), turns the player's clicks into place codes and answers the
-- level's events once their animations have played. The parts live in scriptLib/level_*.lua. A
-- module is loaded once per Lua state, so a part keeps its state in what its new(ctx) returns,
-- not in the module; ctx below is the layer's shared state.
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local levels = require("levels")
local autoplay = require("autoplay")
local progress = require("progress")
local builder = require("level_builder")
local T = widgets.text

local config = levels.load(levels.current()) or levels.load(1)
for _, text in ipairs(levels.problems(config)) do
    core.log("Error: level " .. config.restaurant .. "-" .. config.number .. ": " .. text)
end
local SCALE = levels.timeScale()
local function dur(seconds) return seconds * SCALE end
local function spd(pixelsPerSecond) return pixelsPerSecond / SCALE end
local playMode = levels.autoplay()
local shotFolder = levels.shotFolder()

-- Tuning read by the game when the level starts running (the layer is screen 0, layer 0).
MAX_QUEUE_LENGTH = 5
SPELL_SPEED_TIME = dur(10)
SPELL_SPEED_FAST = spd(1000)
SPELL_COOLDOWN_PATIENCE = dur(20)
SPELL_COOLDOWN_RAINCHECK = dur(20)
SPELL_COOLDOWN_SPEED = dur(25)
SPELL_COOLDOWN_TABLESWAP = dur(20)
SPELL_COOLDOWN_ZOMBIFY = dur(25)
MURGA_TIMEOUT = dur(14)

gui.setBackground(config.floor)

-- The layer's shared state: the level's data and time scale, its clock (now, in seconds of play,
-- standing still while paused), whether it is paused or over, the depths of what it draws, and
-- the parts made below.
local ctx = {
    config = config, scale = SCALE, dur = dur, spd = spd, T = T, playMode = playMode, width = gui.screenWidth,
    now = 0, paused = false, ended = false,
    cooldowns = {
        patience = SPELL_COOLDOWN_PATIENCE, raincheck = SPELL_COOLDOWN_RAINCHECK, speed = SPELL_COOLDOWN_SPEED,
        tableswap = SPELL_COOLDOWN_TABLESWAP, zombify = SPELL_COOLDOWN_ZOMBIFY,
    },
    speedTime = SPELL_SPEED_TIME, murgaTimeout = MURGA_TIMEOUT,
    speed = {walk = spd(260), leave = spd(220), rollo = spd(700), murga = spd(160)},
    Z = {RING = 1, TABLE = 10, PEOPLE = 20, PLATES = 30, WAITER = 40, ROLLO = 50, CLOUD = 55, ICONS = 60, MURGA = 70,
         SPEECH = 75, BAR = 80},
    player = nil,   -- the autoplay, when the run was started with it
    tutor = nil,    -- the tutorial, while it runs
}

-- The layer's answers to the level (animation ends). None once the evening is over, so that the
-- score the result shows is the one the evening ended with.
function ctx.send(id, ...)
    if not ctx.ended then core.sendEvent(id, ...) end
end

-- The level's own sounds (media/level), loaded on first use; one that cannot be loaded stays silent.
local soundIds = {}
function ctx.play(name)
    if soundIds[name] == nil then soundIds[name] = audio.createSound("level/level_" .. name .. ".wav") end
    if soundIds[name] ~= 0 then audio.playSound(soundIds[name]) end
end

function ctx.screenshot(name)
    if shotFolder ~= "" then core.requestScreenshot(shotFolder .. "/" .. name .. ".png") end
end

local walk = require("level_walkers").new(ctx)
ctx.walk, ctx.after = walk, walk.after
ctx.art = require("level_sprites").new(ctx)
-- The first evening teaches the player step by step, once per save slot (never the computer).
ctx.teaching = playMode == "" and config.index == 1 and progress.currentSlot() ~= nil and client.getTutorialEnabled()
ctx.hud = require("level_hud").new(ctx)
ctx.room = require("level_room").new(ctx)
ctx.guests = require("level_guests").new(ctx)
ctx.staff = require("level_staff").new(ctx)
local selectArrow = ctx.art.itemSprite({"arrow"}, 0.5)   -- over the group at the selected queue's front
ctx.spells = require("level_spells").new(ctx)
require("level_answers").register(ctx)
local hud, room, spells = ctx.hud, ctx.room, ctx.spells
local talk, board = hud.talk, hud.board
local after, play, screenshot = ctx.after, ctx.play, ctx.screenshot
local function on(id, handler) gui.attachHandler(-1, id, function(_, ...) handler(...) end) end

-- --- The end of the evening -------------------------------------------------------------------------

local dialog = nil   -- the dialog this layer has open
local function openDialog(name)
    dialog = name
    widgets.startDialog(name)
end

local function finish(code)
    if ctx.ended then return end
    ctx.ended = true
    local score = math.floor(client.getScores() + 0.5)
    local cast = {}
    for _, name in ipairs(levels.spellOrder) do
        if spells.castCount[name] then cast[#cast + 1] = name .. "=" .. spells.castCount[name] end
    end
    core.log("level: ended with code " .. code .. ", score " .. score .. " of " .. config.targetScore ..
             ", spells cast " .. (#cast > 0 and table.concat(cast, ",") or "none"))
    play((code == client.LEVEL_END_CODE_TASKS_COMPLETE or
          (code == client.LEVEL_END_CODE_TIME_UP and score >= config.targetScore)) and "win" or "lose")
    preferences.writePref("level._endCode", code)
    preferences.writePref("level._autoplay", playMode ~= "")
    after(dur(1.5), function() openDialog("levelResult") end)
end

on(client.EVENT_TYPE_LEVEL_ENDED, finish)

-- --- Pause ------------------------------------------------------------------------------------------

local function pause()
    if ctx.paused or ctx.ended then return end
    ctx.paused = true
    client.pauseGame(true, true)
    core.log(string.format("level: paused at %.2f", client.getGameTime()))
    openDialog("pauseDialog")
end
local function resume()
    ctx.paused = false
    client.resumeGame()
    core.log(string.format("level: resumed at %.2f", client.getGameTime()))
end

local function leave(layer)
    client.changeGameState("GAME_STATE_MENU", 1)
    gui.loadLayer(layer, 0, 0)
end

-- The same level again, with the cash and items it started with (what was bought in the shop
-- before it stays). The result may have made the next level the current one.
local function restart()
    client.restoreGameState()
    levels.choose(config.index)
    leave("level")
end

gui.attachHandler(-1, gui.EVENT_TYPE_END_DIALOG, function(_, result, choice)
    local was = dialog
    dialog = nil
    if was == "pauseDialog" then
        if choice == "menu" then
            openDialog("leaveLevelDialog")
        elseif choice == "options" then
            extras.hand("optionsInLevel", true)
            openDialog("optionsDialog")
        elseif choice == "restart" then
            resume()
            restart()
        else
            resume()
        end
    elseif was == "optionsDialog" then
        extras.hand("optionsInLevel", false)
        openDialog("pauseDialog")
    elseif was == "leaveLevelDialog" then
        if choice == "yes" then
            resume()
            leave("levelChoice")
        else
            openDialog("pauseDialog")
        end
    elseif was == "levelResult" then
        if choice == "quit" then
            core.exitFramework()
        elseif choice == "next" and levels.series[config.index + 1] then
            levels.choose(config.index + 1)
            leave("level")
        elseif choice == "retry" then
            restart()
        elseif choice == "ending" then
            extras.hand("endRestaurant", config.restaurant)
            leave("restaurantEnd")
        else
            leave("levelChoice")
        end
    end
end)

gui.attachHandler(-1, gui.EVENT_TYPE_KEY_PRESS, function(_, character, key)
    if key == 27 then pause() end
end)
-- Another window taking the focus pauses a running evening. The computer's play goes on: it
-- needs no pause, and a run must not stall when a test elsewhere moves the focus.
gui.attachHandler(-1, gui.EVENT_TYPE_STAGE_DEACTIVATE, function()
    if not ctx.player then pause() end
end)

-- --- Clicks -----------------------------------------------------------------------------------------

local inside = require("level_room").inside

-- A click the level cannot carry out: a short sound and the reason beside the pointer (or beside
-- the place, for a waiter task refused when its turn came).
local lastClick = {at = -10}
local refusalShots = {}
local function refuse(reason, x, y)
    play("refuse")
    talk:note(T("refuse." .. reason), x, y)
    core.log("level: click refused, " .. reason)
    if not refusalShots[reason] then
        refusalShots[reason] = true
        after(0.2, function() screenshot("refused_" .. reason) end)
    end
end
on(client.EVENT_TYPE_LEVEL_CLICK_REFUSED, function(code, reason)
    local x, y = lastClick.x, lastClick.y
    if lastClick.code ~= code or ctx.now - lastClick.at > 1 then x, y = room.pointOf(code) end
    refuse(reason, x or ctx.width / 2, y or 400)
end)
-- The tutorial watches the player's clicks on the restaurant; it points at places by their codes.
if ctx.teaching then
    local guests = ctx.guests
    ctx.tutor = require("tutorial").new({
        config = config, tables = room.tables, point = room.pointOf, arrow = ctx.art.itemSprite({"arrow"}, 0.7),
        arrowZ = ctx.Z.BAR + 5,
        -- The first group has walked in and stands at the front of its queue.
        arrived = function(queue)
            local g = guests.groups[client.getQueueCustomer(queue, 1)]
            return g ~= nil and g.visible and guests.leader(g).route == nil
        end,
        seatable = function(id)
            return spells.lit(id, client.TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY, spells.highlight.a, 0) == true and
                   spells.highlight.option == client.TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY
        end,
        finished = function()
            ctx.tutor = nil
            client.setTutorialEnabled(false)
            if progress.saveCurrent() then core.trace("progress", "progress: tutorial done, slot saved") end
        end,
    })
end

local function clickAt(x, y)
    local tutor, button = ctx.tutor, hud.PAUSE_BUTTON
    if tutor and tutor:contains(x, y) then return end
    if inside(x, y, button.x - button.half, button.y - button.half, button.x + button.half, button.y + button.half) then
        pause()
        return
    end
    for _, slot in ipairs(spells.bar) do
        if inside(x, y, slot.x - 28, slot.y - 28, slot.x + 28, slot.y + 28) then
            if not spells.cast(slot.name) and client.getSpellState(slot.name) ~= client.SPELL_WAITING then
                refuse("spell", x, y)
            end
            return
        end
    end
    local code = room.placeAt(x, y)
    if tutor then tutor:click(code) end
    lastClick = {x = x, y = y, code = code, at = ctx.now}
    if code then
        client.addClick(code)
    elseif client.getSpellState("murga") ~= client.SPELL_ACTIVE then
        -- A click on the floor lets a spell that waits for its target go (it fails), and lets go
        -- of the selected group.
        local used = client.getSelectedQueue() ~= -1
        for _, slot in ipairs(spells.bar) do
            used = used or client.getSpellState(slot.name) == client.SPELL_WAITING
        end
        if used then client.addClick("fr") else refuse("nothing", x, y) end
    end
end

gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_CLICK, function(_, x, y, buttons, before)
    if ctx.ended or ctx.paused or not core.bitTest(buttons, 0) or core.bitTest(before, 0) then return end
    clickAt(x, y)
end)

-- --- Every frame ------------------------------------------------------------------------------------

if playMode ~= "" then
    local context = {
        config = config, careless = playMode == "bad", castSpell = spells.cast, scale = SCALE,
        log = function(text) core.log("autoplay: " .. text) end,
        -- The human model clicks screen places through the level's mouse handling.
        clickAt = clickAt, pointOf = room.pointOf, spellSlots = spells.bar, pauseButton = hud.PAUSE_BUTTON,
        seed = levels.autoplaySeed(),
    }
    ctx.player = playMode == "human" and autoplay.newHuman(context) or autoplay.new(context)
end

local built = false
local shotAtStart = false
gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function(_, time, delta)
    if not built then
        built = true
        builder.evening(ctx)
    end
    if ctx.paused then return end
    local step = math.min(delta, 0.25)
    ctx.now = ctx.now + step
    walk.runTimers()
    walk.step(step)
    hud.stepFloaters()
    ctx.staff.drawHands()
    spells.drawBar()
    if not shotAtStart and ctx.now > dur(8) then
        shotAtStart = true
        screenshot("start")
    end
    ctx.guests.follow(selectArrow)
    ctx.staff.drawMurgaClock()
    hud.update()
    talk:update(ctx.now)
    if not ctx.ended then
        room.watchForHints()
        board:update(ctx.now)
    end
    if ctx.tutor and not ctx.ended then ctx.tutor:update(ctx.now) end
    if ctx.player and not ctx.ended then ctx.player:step(ctx.now) end
end)

gui.attachHandler(-1, gui.EVENT_TYPE_LAYER_DELETE, function(_, screen, layer)
    if screen == gui.screenIndex and layer == gui.layerIndex then ctx.art.deleteAll() end
end)
