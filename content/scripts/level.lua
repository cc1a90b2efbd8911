-- A level: one evening in one of the restaurants. The layer plays whichever level of the series the
-- game names as current (client.getCurrentLevel, data in scriptLib/level_R_N.lua): it builds the
-- level through the client library, draws it with sprites (guests, waiter, tables, plates, icons,
-- Rollo, the Murga, spell effects), turns the player's clicks into place codes and answers the
-- level's events once their animations have played.
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local sounds = require("menu_sounds")
local levels = require("levels")
local kinds = require("guest_kinds")
local paths = require("level_paths")
local autoplay = require("autoplay")
local progress = require("progress")
local shopItems = require("shop_items")
local hintsLib = require("hints")
local T = widgets.text

local config = levels.load(levels.current()) or levels.load(1)
for _, text in ipairs(levels.problems(config)) do
    core.log("Error: level " .. config.restaurant .. "-" .. config.number .. ": " .. text)
end
local SCALE = levels.timeScale()
local function dur(seconds) return seconds * SCALE end
local function spd(pixelsPerSecond) return pixelsPerSecond / SCALE end
local playMode = levels.autoplay()
local player = nil   -- the autoplay, when the run was started with it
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
local COOLDOWNS = {
    patience = SPELL_COOLDOWN_PATIENCE, raincheck = SPELL_COOLDOWN_RAINCHECK, speed = SPELL_COOLDOWN_SPEED,
    tableswap = SPELL_COOLDOWN_TABLESWAP, zombify = SPELL_COOLDOWN_ZOMBIFY,
}

local WALK_SPEED, LEAVE_SPEED, ROLLO_SPEED, MURGA_SPEED = spd(260), spd(220), spd(700), spd(160)
local PERSON_SCALE = 1.15
local Z_RING, Z_TABLE, Z_PEOPLE, Z_PLATES, Z_WAITER, Z_ROLLO, Z_CLOUD, Z_ICONS, Z_MURGA, Z_SPEECH, Z_BAR =
    1, 10, 20, 30, 40, 50, 55, 60, 70, 75, 80

gui.setBackground(config.floor)

-- --- Time and deferred work ------------------------------------------------------------------------

-- The layer's own clock: seconds of play since the layer started, standing still while the pause
-- dialog is open. (Frame times count from the program's start, so a timer set at load time
-- against them would be due at once.)
local now = 0
local paused = false
local ended = false
local timers = {}
local function after(seconds, action) timers[#timers + 1] = {at = now + seconds, action = action} end
local function runTimers()
    local due, keep = {}, {}
    for _, t in ipairs(timers) do
        if t.at <= now then due[#due + 1] = t else keep[#keep + 1] = t end
    end
    timers = keep
    for _, t in ipairs(due) do t.action() end
end

-- The layer's answers to the level (animation ends). None once the evening is over, so that the
-- score the result shows is the one the evening ended with.
local function send(id, ...)
    if not ended then core.sendEvent(id, ...) end
end

-- The level's own sounds (media/level), loaded on first use; one that cannot be loaded stays silent.
local soundIds = {}
local function play(name)
    if soundIds[name] == nil then soundIds[name] = audio.createSound("level/level_" .. name .. ".wav") end
    if soundIds[name] ~= 0 then audio.playSound(soundIds[name]) end
end

local function screenshot(name)
    if shotFolder ~= "" then core.requestScreenshot(shotFolder .. "/" .. name .. ".png") end
end

-- --- Sprites ----------------------------------------------------------------------------------------

local sprites = {}   -- every sprite the level made, deleted with the layer
local function newSprite()
    local id = sprite.create()
    sprites[#sprites + 1] = id
    return id
end

-- A sprite with one single-frame phase per entry of cells: {name, material, x, y, w, h, px, py}.
local function stillSprite(cells)
    local id = newSprite()
    for _, c in ipairs(cells) do
        local phase = sprite.addPhase(id, c[1], 1, sprite.CYCLE)
        sprite.addFrame(id, phase, c[2], c[3], c[4], c[5], c[6], c[7], c[8])
    end
    return id
end

local function item(name, column, row) return {name, "Level/Items", column * 64, row * 64, 64, 64, 32, 32} end

local ITEM_CELLS = {
    menu = {0, 0}, p4 = {1, 0}, p3 = {2, 0}, p2 = {3, 0}, p1 = {4, 0}, p0 = {5, 0}, dirty = {6, 0}, cloche = {7, 0},
    order = {0, 1}, number = {1, 1}, happy = {2, 1}, angry = {3, 1}, laughing = {4, 1}, skull = {5, 1},
    shield = {6, 1}, arrow = {7, 1},
    s0 = {1, 3}, s1 = {2, 3}, s2 = {3, 3}, s3 = {4, 3}, s4 = {5, 3}, s5 = {6, 3},
}
local function itemSprite(names, scale)
    local cells = {}
    for _, name in ipairs(names) do
        local c = ITEM_CELLS[name]
        cells[#cells + 1] = item(name, c[1], c[2])
    end
    local id = stillSprite(cells)
    sprite.scale(id, scale)
    return id
end

-- A person of the people sheet (row): standing and walking.
local function personSprite(row)
    local id = newSprite()
    local idle = sprite.addPhase(id, "idle", 1, sprite.CYCLE)
    sprite.addFrame(id, idle, "Level/People", 0, row * 48, 32, 48, 16, 46)
    local walk = sprite.addPhase(id, "walk", 6 / SCALE, sprite.CYCLE)
    sprite.addFrame(id, walk, "Level/People", 32, row * 48, 32, 48, 16, 46)
    sprite.addFrame(id, walk, "Level/People", 64, row * 48, 32, 48, 16, 46)
    sprite.scale(id, PERSON_SCALE)
    return id
end

-- A two-frame effect of the effects sheet (column), or the selectable ring (column 7).
local EFFECT = {speed = 0, zombify = 1, patience = 2, raincheck = 3, tableswap = 4, frightened = 5, cured = 6,
                ring = 7}
local function effectSprite(name, scale)
    local id = newSprite()
    local phase = sprite.addPhase(id, "play", 4, sprite.CYCLE)
    for row = 0, 1 do sprite.addFrame(id, phase, "Level/Effects", EFFECT[name] * 64, row * 64, 64, 64, 32, 32) end
    sprite.scale(id, scale or 1)
    return id
end

-- An effect shown for a moment at a place.
local function flash(name, x, y, scale)
    local id = effectSprite(name, scale)
    sprite.move(id, x, y, Z_ICONS + 2)
    sprite.show(id, true)
    after(dur(1.6), function() sprite.show(id, false) end)
end

local function uiSprite(names, scale)
    local cells = {}
    for i, name in ipairs(names) do cells[i] = {name[1], "Level/Ui", name[2] * 64, 0, 64, 64, 32, 32} end
    local id = stillSprite(cells)
    sprite.scale(id, scale)
    return id
end

-- --- Things that walk -------------------------------------------------------------------------------

-- A walker is a sprite at (x, y) that may be on its way along a route of waypoints.
local walkers = {}
local function walker(spriteId, x, y, z)
    local w = {sprite = spriteId, x = x, y = y, z = z or Z_PEOPLE}
    sprite.move(spriteId, x, y, w.z + y / 100)
    walkers[#walkers + 1] = w
    return w
end

local function place(w, x, y)
    w.x, w.y, w.route = x, y, nil
    sprite.move(w.sprite, x, y, w.z + y / 100)
end

-- Walks w to (x, y) around the tables; speed is a number or a function giving the current speed
-- (the waiter's changes with the speed spell while he walks).
local function walkTo(w, x, y, speed, done)
    w.route = paths.route(w.x, w.y, x, y)
    w.speed, w.done = speed, done
    if not w.walking then
        w.walking = true
        if not w.noWalkPhase then sprite.phase(w.sprite, "walk") end
    end
end

local function stepWalker(w, delta)
    local budget = (type(w.speed) == "function" and w.speed() or w.speed) * delta
    while w.route and budget > 0 do
        local target = w.route[1]
        local dx, dy = target[1] - w.x, target[2] - w.y
        local distance = math.sqrt(dx * dx + dy * dy)
        if distance <= budget then
            budget = budget - distance
            w.x, w.y = target[1], target[2]
            table.remove(w.route, 1)
            if #w.route == 0 then
                w.route = nil
                if w.walking then
                    w.walking = false
                    if not w.noWalkPhase then sprite.phase(w.sprite, "idle") end
                end
                local done = w.done
                w.done = nil
                if done then done() end
            end
        else
            w.x, w.y = w.x + dx / distance * budget, w.y + dy / distance * budget
            budget = 0
        end
    end
    sprite.move(w.sprite, w.x, w.y - (w.hop and w.hop() or 0), w.z + w.y / 100)
end

local function stepWalkers(delta)
    for _, w in ipairs(walkers) do
        if w.route then stepWalker(w, delta) end
    end
end

-- --- The HUD ----------------------------------------------------------------------------------------

local width = gui.screenWidth
local scoreText = widgets.label("", "Gui/Small", 16, 11, 360, 24, -1, -1)
gui.setTextColor(scoreText, 0xFFFFE9A8)
local titleText = widgets.label(T(config.title), "Gui/Small", width / 2, 11, 300, 24)
gui.setTextColor(titleText, 0xFFF2D9B0)
local timeText = widgets.label("", "Gui/Small", width - 250, 11, 184, 24, -1, -1)
gui.setTextColor(timeText, 0xFFFFE9A8)
local orderLabel = widgets.label(T("level.kitchen.order"), "Gui/Small", 650, 143, 110, 22)
gui.setTextColor(orderLabel, 0xFFFFF3D6)
local foodLabel = widgets.label(T("level.kitchen.food"), "Gui/Small", 893, 143, 120, 22)
gui.setTextColor(foodLabel, 0xFF2A2A30)

local PAUSE_BUTTON = {x = 996, y = 24, half = 20}
local pauseButton = uiSprite({{"pause", 0}}, 0.62)
sprite.move(pauseButton, PAUSE_BUTTON.x, PAUSE_BUTTON.y, Z_BAR)
sprite.show(pauseButton, true)

-- Lives, in the levels that count them: one heart each.
local hearts = {}
if config.lives then
    for i = 1, config.lives do
        hearts[i] = uiSprite({{"heart", 5}}, 0.42)
        sprite.move(hearts[i], width - 240 + (i - 1) * 30, 24, Z_BAR)
        sprite.show(hearts[i], true)
    end
end

-- The hint of the evening: how to play on the first level, what is new on the others.
local function hintKey()
    if config.index == 1 then return "level.hint" end
    local before = levels.load(config.index - 1)
    local known = {}
    for _, name in ipairs(before and before.restaurant == config.restaurant and before.spells or {}) do
        known[name] = true
    end
    for _, name in ipairs(config.spells) do
        if not known[name] then return "spell." .. name .. ".hint" end
    end
    if config.murga then return "level.murga.hint" end
    if config.lives then return "level.lives.hint" end
    if config.number == 1 then return "restaurant." .. config.restaurant .. ".hint" end
end
-- The first evening teaches the player step by step, once per save slot (never the computer).
local teaching = playMode == "" and config.index == 1 and progress.currentSlot() ~= nil and
                 client.getTutorialEnabled()
local tutor = nil   -- the tutorial, while it runs
-- Hints wait while the tutorial talks; a one-time hint shown goes into the slot at once.
local board = hintsLib.new({
    blocked = function() return tutor ~= nil end,
    shown = function(name)
        if playMode == "" then progress.saveCurrent() end
        after(0.5, function() screenshot("hint_" .. name) end)
    end,
})
if not teaching then
    local key = hintKey()
    -- A new spell is explained once per slot, at the first evening that has it (without a slot:
    -- those new tonight).
    local before = levels.load(config.index - 1)
    local known = {}
    for _, name in ipairs(progress.currentSlot() == nil and before and before.spells or {}) do known[name] = true end
    for _, name in ipairs(config.spells) do
        if not known[name] then board:once("spell_" .. name, "spell." .. name .. ".hint") end
    end
    if key and not key:match("^spell%.") then board:always(key) end
end

local shownScore, shownTime, shownLives = nil, nil, nil
local function updateHud()
    -- Penalties may take the sum below zero; the player sees 0 then.
    local score = math.max(0, math.floor((client.getScores() or 0) + 0.5))
    if score ~= shownScore then
        shownScore = score
        gui.setTextCaption(scoreText, T("hud.score") .. ": " .. score .. "   " .. T("hud.goal") .. ": " ..
                           config.targetScore)
    end
    if config.lives then
        local lives = client.getLifes()
        if lives ~= shownLives then
            shownLives = lives
            for i, heart in ipairs(hearts) do sprite.show(heart, i <= lives) end
        end
        return
    end
    -- The clock shows the shift as it would last at full length.
    local left = math.max(0, math.ceil((client.getGameTimeLeft() or 0) / SCALE))
    if left ~= shownTime then
        shownTime = left
        gui.setTextCaption(timeText, T("hud.time") .. ": " .. string.format("%d:%02d", math.floor(left / 60), left % 60))
    end
end

-- Speech bubbles and the notes of refused clicks.
local talk = require("speech").new({sprite = newSprite, z = Z_SPEECH})

-- Points rise from where they were earned and fade away.
local floaters = {}
local function floatText(text, x, y, colour, boxWidth)
    boxWidth = boxWidth or 120
    -- Texts earned at the same place at once stack downwards instead of covering each other.
    for _, f in ipairs(floaters) do
        if f.x == x and now - f.born < 0.5 and f.y >= y then y = f.y + 22 end
    end
    -- Nor do they cover what people say (they rise 42 pixels).
    y = talk:clearOf(x, y, boxWidth, 24, 42)
    local id = widgets.label(text, "Gui/Small", x, y, boxWidth, 24)
    gui.setTextColor(id, colour)
    floaters[#floaters + 1] = {id = id, x = x, y = y, born = now, colour = colour, width = boxWidth}
end
local function stepFloaters()
    local keep = {}
    for _, f in ipairs(floaters) do
        local age = now - f.born
        if age > 1.4 then
            gui.deleteText(f.id)
        else
            -- A bubble that came up since keeps it out of its way.
            f.y = talk:clearOf(f.x, f.y, f.width, 24, 42)
            gui.setTextRect(f.id, f.x, f.y - age * 30, f.width, 24)
            local alpha = math.floor(255 * math.min(1, (1.4 - age) / 0.5))
            gui.setTextColor(f.id, alpha * 0x1000000 + f.colour % 0x1000000)
            keep[#keep + 1] = f
        end
    end
    floaters = keep
end

-- --- Tables -------------------------------------------------------------------------------------------

local SEATS = {
    [2] = {{-46, 0}, {46, 0}},
    [4] = {{-48, -17}, {48, -17}, {-48, 17}, {48, 17}},
    [6] = {{-46, -34}, {46, -34}, {-46, 0}, {46, 0}, {-46, 34}, {46, 34}},
}
local TABLE_CELL = {[2] = 0, [4] = 1, [6] = 2}

local tables = {}    -- table id -> {def, sprite, ring, seatItems, ...}
for _, def in ipairs(config.tables) do
    local t = {def = def, seatItems = {}}
    t.sprite = stillSprite({{"table", "Level/Tables", TABLE_CELL[def.capacity] * 128, 0, 128, 128, 64, 64}})
    sprite.move(t.sprite, def.x, def.y, Z_TABLE)
    sprite.show(t.sprite, true)
    t.ring = stillSprite({{"ring", "Level/Tables", 384, 0, 128, 128, 64, 64}})
    sprite.move(t.ring, def.x, def.y, Z_RING)
    sprite.scale(t.ring, def.capacity == 6 and 1.25 or 1.05)
    t.target = effectSprite("ring", def.capacity == 6 and 2.4 or 2)
    sprite.move(t.target, def.x, def.y, Z_RING + 1)
    for i, seat in ipairs(SEATS[def.capacity]) do
        local s = itemSprite({"menu", "p4", "p3", "p2", "p1", "p0", "dirty"}, 0.5)
        sprite.move(s, def.x + (seat[1] < 0 and -17 or 17), def.y + seat[2], Z_PLATES)
        t.seatItems[i] = s
    end
    t.number = itemSprite({"number"}, 0.5)
    sprite.move(t.number, def.x, def.y, Z_PLATES + 1)
    t.icon = itemSprite({"skull", "shield"}, 0.8)
    sprite.move(t.icon, def.x, def.y - 10, Z_ICONS)
    t.cured = effectSprite("cured", 1.2)
    sprite.move(t.cured, def.x, def.y - 10, Z_ICONS + 1)
    t.sparkle = newSprite()
    local phase = sprite.addPhase(t.sparkle, "clean", 8, sprite.CYCLE)
    for f = 0, 3 do sprite.addFrame(t.sparkle, phase, "Level/Items", f * 64, 128, 64, 64, 32, 32) end
    sprite.move(t.sparkle, def.x, def.y, Z_PLATES + 2)
    t.cloud = newSprite()
    phase = sprite.addPhase(t.cloud, "fight", 6, sprite.CYCLE)
    for f = 0, 1 do sprite.addFrame(t.cloud, phase, "Level/Items", 256 + f * 64, 128, 64, 64, 32, 32) end
    sprite.move(t.cloud, def.x, def.y - 20, Z_CLOUD)
    sprite.scale(t.cloud, 1.6)
    t.dislike = stillSprite({{"dislike", "Level/Items", 0, 256, 64, 64, 32, 32}})
    sprite.move(t.dislike, def.x + 44, def.y - 58, Z_ICONS)
    sprite.scale(t.dislike, 0.7)
    tables[def.id] = t
end

local PLATE_PHASES = {
    [client.TABLE_RENDER_MENUS] = "menu", [client.TABLE_RENDER_FULL_PLATES] = "p4",
    [client.TABLE_RENDER_THREE_QUARTER_FULL_PLATES] = "p3", [client.TABLE_RENDER_HALF_FULL_PLATES] = "p2",
    [client.TABLE_RENDER_QUARTER_FULL_PLATES] = "p1", [client.TABLE_RENDER_EMPTY_PLATES] = "p0",
    [client.TABLE_RENDER_DIRTY] = "dirty", [client.TABLE_RENDER_BEING_CLEANED] = "dirty",
}

local function drawTable(id)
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
        play("clean")
        after(dur(1.5), function() sprite.show(t.cured, false) end)
    end
    t.shownIcon = icon
end

-- Guests who cannot stand a neighbour: a cue over both tables while it lasts (the game flags the
-- table of the one who minds; the one minded is found here).
local dislikes = {}
for _, list in ipairs({kinds.attractions, config.attractions or {}}) do
    for _, a in ipairs(list) do dislikes[a[1] .. ">" .. a[2]] = a[3] < 0 or nil end
end
local function drawDislikes()
    local cue = {}
    for id in pairs(tables) do
        local _, _, _, _, customer, _, _, disturbed = client.getTableState(id)
        if disturbed and customer ~= -1 then
            cue[id] = true
            local kind = select(8, client.getCustomerState(customer))
            for _, n in ipairs(config.neighbours) do
                local other = (n[1] == id and n[2]) or (n[2] == id and n[1]) or nil
                local guest = other and tables[other] and select(5, client.getTableState(other))
                if guest and guest ~= -1 then
                    local _, _, render, _, _, _, _, otherKind = client.getCustomerState(guest)
                    if render ~= client.RENDER_LEAVING and render ~= client.RENDER_NONE and
                       dislikes[tostring(kind) .. ">" .. tostring(otherKind)] then
                        cue[other] = true
                    end
                end
            end
        end
    end
    local any = false
    for id, t in pairs(tables) do
        sprite.show(t.dislike, cue[id] == true)
        any = any or cue[id] == true
    end
    if any then board:once("dislike", nil, true) end
end

-- Situations the hints explain that no single event marks: the waiter with one hand full while
-- another table wants to order, and a free table where the kind of guests waiting at a queue's
-- front sat last (a table match to be had).
local function watchForHints()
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
local function tableSpot(id, fromY)
    local def = tables[id].def
    if fromY < def.y then return def.x, def.y - (def.capacity == 6 and 86 or 66) end
    return def.x, def.y + (def.capacity == 6 and 92 or 78)
end

-- --- Guests -----------------------------------------------------------------------------------------

local groups = {}    -- customer id -> {id, kind, size, members, icon, bar, effect, ...}

local function queueDef(q)
    for _, def in ipairs(config.queues) do
        if def.id == q then return def end
    end
end

-- Where the members of a group of n stand with their feet at (x, y).
local function clusterAt(n, x, y)
    local spots = {}
    for i = 1, n do spots[i] = {x + (i - (n + 1) / 2) * 18, y + ((i % 2) == 0 and 6 or 0)} end
    return spots
end

local function walkGroup(g, spots, speed, done)
    local pending = #g.members
    for i, m in ipairs(g.members) do
        local s = spots[math.min(i, #spots)]
        walkTo(m, s[1], s[2], speed, function()
            pending = pending - 1
            if pending == 0 and done then done() end
        end)
    end
end

local function showGroup(g, on)
    g.visible = on
    for _, m in ipairs(g.members) do sprite.show(m.sprite, on) end
end

-- The patience bar under the group: one segment per 20 points of satisfaction.
local function drawPatience(g)
    local _, satisfaction = client.getCustomerState(g.id)
    sprite.phase(g.bar, "s" .. math.max(0, math.min(5, math.ceil((satisfaction or 0) / 20))))
    if not g.barShown then
        g.barShown = true
        sprite.show(g.bar, true)
    end
end
local function hidePatience(g)
    g.barShown = false
    sprite.show(g.bar, false)
end

local function layoutQueue(q)
    local def = queueDef(q)
    if not def then return end
    for i = 1, client.getQueueCount(q) do
        local g = groups[client.getQueueCustomer(q, i)]
        if g and not g.leaving and g.visible then
            walkGroup(g, clusterAt(g.size, def.x, def.front + (i - 1) * def.step), WALK_SPEED)
        end
    end
end

local function leader(g) return g.members[1] end

-- A feeling above the group's first member for a moment; the level hears when it is over.
local EMOTION_PHASES = {[client.HAPPY] = "happy", [client.ANGRY] = "angry", [client.LAUGHING] = "laughing"}
local function showEmotion(g)
    local _, _, _, emotion = client.getCustomerState(g.id)
    local phase = EMOTION_PHASES[emotion]
    g.emotionSerial = (g.emotionSerial or 0) + 1
    local serial = g.emotionSerial
    if phase then
        sprite.phase(g.icon, phase)
        sprite.show(g.icon, true)
    end
    after(dur(1.2), function()
        if g.emotionSerial == serial then sprite.show(g.icon, false) end
        send(client.EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED, g.id)
    end)
end

-- The lasting look of a group: frightened while the Murga is here, a green haze once zombified.
local function drawGroupEffect(g)
    local _, _, render, _, _, _, _, kind = client.getCustomerState(g.id)
    local effect = nil
    if render == client.RENDER_FRIGHTENED then effect = "frightened" elseif kind == "zombie" then effect = "zombify" end
    if g.leaving or not g.visible then effect = nil end
    if effect ~= g.effectName then
        g.effectName = effect
        if g.effect then sprite.show(g.effect, false) end
        if effect then
            g.effects = g.effects or {}
            g.effects[effect] = g.effects[effect] or effectSprite(effect, effect == "zombify" and 1.4 or 0.8)
            g.effect = g.effects[effect]
            sprite.show(g.effect, true)
        else
            g.effect = nil
        end
    end
end

-- --- The waiter, the kitchen, Rollo and the Murga ----------------------------------------------------

local kitchen = config.kitchen
local waiter = walker(personSprite(shopItems.waiterRow()), kitchen.food.spotX, kitchen.food.spotY, Z_WAITER)
sprite.show(waiter.sprite, true)
do
    local shown = shopItems.furnish(stillSprite, Z_RING + 1)
    if #shown > 0 then core.log("level: bought items shown: " .. table.concat(shown, ", ")) end
end
local hands = {itemSprite({"order", "cloche"}, 0.42), itemSprite({"order", "cloche"}, 0.42)}
local speedTrail = effectSprite("speed", 1)

-- The waiter walks at the speed the level gives him (the speed spell and the shoes change it).
local function waiterSpeed() return select(4, client.getWaiterState()) end

local function spotOf(code)
    if code == "ko" then return kitchen.order.spotX, kitchen.order.spotY end
    if code == "kf" then return kitchen.food.spotX, kitchen.food.spotY end
    local t = code:match("^t(%d)$")
    if t and tables[tonumber(t)] then return tableSpot(tonumber(t), waiter.y) end
end

local HAND_PHASES = {[client.WAITER_HAND_RENDER_ORDER] = "order", [client.WAITER_HAND_RENDER_CLOCHE] = "cloche",
                     [client.WAITER_HAND_RENDER_CURE] = "cloche"}
local function drawHands()
    local _, first, second = client.getWaiterState()
    for i, value in ipairs({first, second}) do
        local phase = HAND_PHASES[value]
        if phase then sprite.phase(hands[i], phase) end
        sprite.show(hands[i], phase ~= nil)
        sprite.move(hands[i], waiter.x + (i == 1 and -17 or 17), waiter.y - 24, Z_WAITER + 9)
    end
    local running = client.getSpellState("speed") == client.SPELL_ACTIVE
    if running then sprite.move(speedTrail, waiter.x - 20, waiter.y - 26, Z_WAITER - 1) end
    sprite.show(speedTrail, running)
end

local steam = newSprite()
do
    local phase = sprite.addPhase(steam, "play", 8, sprite.CYCLE)
    for f = 0, 7 do sprite.addFrame(steam, phase, "Sprites/Steam", (f % 4) * 64, math.floor(f / 4) * 64, 64, 64, 32, 64) end
    sprite.move(steam, 660, 78, Z_PLATES)
end

local counterPlates, counterLabels = {}, {}
for i = 1, 4 do
    counterPlates[i] = itemSprite({"cloche"}, 0.75)
    sprite.move(counterPlates[i], 806 + (i - 1) * 58, 118, Z_PLATES)
    counterLabels[i] = widgets.label("", "Gui/Small", 830 + (i - 1) * 58, 96, 30, 20)
    gui.setTextColor(counterLabels[i], 0xFF202028)
end
local function drawCounter()
    local ready = client.getNumberOfPreparedOrders() or 0
    for i = 1, 4 do
        local size = i <= ready and client.getPreparedOrderSize(i) or nil
        sprite.show(counterPlates[i], size ~= nil)
        gui.setTextCaption(counterLabels[i], size and tostring(size) or "")
    end
end

-- Rollo runs along the aisles in long bounds.
local rolloSprite = stillSprite({{"sleep", "Level/Items", 384, 128, 64, 64, 32, 48},
                                 {"jump", "Level/Items", 448, 128, 64, 64, 32, 48}})
local rollo = walker(rolloSprite, config.rolloHome.x, config.rolloHome.y, Z_ROLLO)
rollo.noWalkPhase = true
rollo.hop = function() return rollo.route and math.abs(math.sin(now / SCALE * 9)) * 26 or 0 end
sprite.show(rolloSprite, true)

local murga = newSprite()
do
    local function phase(name, row, first)
        local p = sprite.addPhase(murga, name, 3 / SCALE, sprite.CYCLE)
        for f = 0, 1 do sprite.addFrame(murga, p, "Level/Murga", (first + f) * 96, row * 96, 96, 96, 48, 90) end
    end
    phase("idle", 0, 0)
    phase("walk", 0, 2)
    phase("roar", 1, 0)
    phase("leave", 1, 2)
end
local murgaWalker = walker(murga, config.murgaDoor.x, config.murgaDoor.y, Z_MURGA)
murgaWalker.noWalkPhase = true
local murgaClock = widgets.label("", "Gui/Text", config.murgaSpot.x, config.murgaSpot.y - 118, 80, 30)
gui.setTextColor(murgaClock, 0xFFFFE040)

local selectArrow = itemSprite({"arrow"}, 0.5)

-- --- Spells: the bar, targeting and effects ---------------------------------------------------------

local SPELL_COLUMN = {}
for i, name in ipairs(levels.spellOrder) do SPELL_COLUMN[name] = i - 1 end
local spellBar = {}   -- in bar order: {name, sprite, label, x, y}
do
    local x = 44
    for _, name in ipairs(levels.spellOrder) do
        for _, available in ipairs(config.spells) do
            if available == name then
                local column = SPELL_COLUMN[name]
                local slot = {name = name, x = x, y = 98}   -- on the wall by the kitchen, clear of the door and the queues
                slot.sprite = stillSprite({{"ready", "Level/Spells", column * 64, 0, 64, 64, 32, 32},
                                          {"grey", "Level/Spells", column * 64, 64, 64, 64, 32, 32}})
                sprite.scale(slot.sprite, 0.8)
                sprite.move(slot.sprite, x, slot.y, Z_BAR)
                sprite.show(slot.sprite, true)
                slot.ring = effectSprite("ring", 1)
                sprite.move(slot.ring, x, slot.y, Z_BAR + 1)
                slot.label = widgets.label("", "Gui/Small", x, slot.y - 12, 56, 24)
                gui.setTextColor(slot.label, 0xFFFFFFFF)
                spellBar[#spellBar + 1] = slot
                x = x + 62
            end
        end
    end
end

local function drawSpellBar()
    for _, slot in ipairs(spellBar) do
        local state, progress = client.getSpellState(slot.name)
        local caption = ""
        if state == client.SPELL_COOLDOWN then
            caption = tostring(math.ceil(progress * COOLDOWNS[slot.name] / SCALE))
        elseif state == client.SPELL_ACTIVE then
            caption = tostring(math.ceil(progress * SPELL_SPEED_TIME / SCALE))
        end
        local look = (state == client.SPELL_COOLDOWN or ended) and "grey" or "ready"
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
local function castSpell(name)
    local state = client.getSpellState(name)
    -- While the Murga is here every click belongs to the cure: no spell could get its target.
    if state ~= client.SPELL_IDLE or client.getSpellState("murga") == client.SPELL_ACTIVE then return false end
    client.addSpellTask(name)
    play("spell")
    castCount[name] = (castCount[name] or 0) + 1
    core.log("level: spell " .. name .. " cast")
    return true
end

-- Selectable places light up: tables with their rings, queue fronts with a ring of their own.
local queueRings = {}
for _, q in ipairs(config.queues) do
    queueRings[q.id] = effectSprite("ring", 1.6)
    sprite.move(queueRings[q.id], q.x, q.front - 20, Z_RING)
end

local highlight = {option = client.TABLE_OPTION_HIGHLIGHT_CLEAR, a = 0, b = 0}
local function tableLit(id, option, a, b)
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

local SPELL_OPTIONS = {
    [client.TABLE_OPTION_HIGHLIGHT_MIN_OCCUPATION] = true, [client.TABLE_OPTION_HIGHLIGHT_TABLESWAP] = true,
    [client.TABLE_OPTION_HIGHLIGHT_MURGA_SPELL] = true, [client.TABLE_OPTION_HIGHLIGHT_PATIENCE] = true,
    [client.TABLE_OPTION_HIGHLIGHT_RAINCHECK] = true, [client.TABLE_OPTION_HIGHLIGHT_ZOMBIFY] = true,
}
local function drawHighlights()
    local option, a, b = highlight.option, highlight.a, highlight.b
    local spell = SPELL_OPTIONS[option] == true
    for id, t in pairs(tables) do
        local lit = tableLit(id, option, a, b) == true
        sprite.show(t.ring, lit and not spell)
        sprite.show(t.target, lit and spell)
    end
    for _, q in ipairs(config.queues) do
        local lit = (option == client.TABLE_OPTION_HIGHLIGHT_PATIENCE or option == client.TABLE_OPTION_HIGHLIGHT_RAINCHECK)
                    and client.getQueueCount(q.id) > 0
        sprite.show(queueRings[q.id], lit)
    end
end

-- --- Building the level -----------------------------------------------------------------------------

local booked = 0
local function buildLevel()
    -- The game keeps its templates for the whole run: the first level played adds them.
    if preferences.readPref("level._templates") ~= true then
        for _, kind in ipairs(kinds) do
            local t = kind.times
            client.addCustomerTemplate(kind.name, kind.grab, "", dur(t[1]), dur(t[2]), dur(t[3]), dur(t[4]),
                                       dur(t[5]), t[6], dur(t[7]), dur(t[8]))
        end
        preferences.writePref("level._templates", true)
    end
    for _, a in ipairs(kinds.attractions) do client.setAttraction(a[1], a[2], a[3]) end
    for _, a in ipairs(config.attractions or {}) do client.setAttraction(a[1], a[2], a[3]) end
    client.setGameMode(config.lives and 1 or 0)
    client.setLifes(config.lives or 3)
    client.initGame(config.restaurant, config.number, "level_" .. config.restaurant .. "_" .. config.number,
                    T(config.title), config.targetScore, 0, 0, config.lives and 0 or dur(config.totalTime))
    for _, q in ipairs(config.queues) do
        client.createQueue(q.id)
        client.setQueuePosition(q.id, q.x, q.front, 0)
    end
    for _, def in ipairs(config.tables) do
        client.createDinerTable(def.id, def.capacity, 0, "", 1, 0)
        client.setTablePosition(def.id, def.x, def.y, 0)
    end
    for _, n in ipairs(config.neighbours) do client.addNeighbourTable(n[1], n[2]) end
    for i, b in ipairs(config.bookings) do
        client.createCustomer(i, b[1], b[2], math.floor(dur(b[3]) + 0.5), b[4], -1)
    end
    booked = #config.bookings
    for _, m in ipairs(config.murga or {}) do client.createMurga(m.type, math.floor(dur(m.time) + 0.5)) end
    client.changeGameState("GAME_STATE_LEVEL", 4)
    -- Items bought in the shop keep their rank and value; the others are at rank 0. The shoes carry
    -- the time scale (the waiter's speed is their value times the normal speed); a cool-down of 0
    -- and a patience bonus below 0 fall back to the tuning values above.
    -- What the player has as the level starts (cash, owned items) is what a restart goes back to.
    client.saveGameState()
    local owned = {}
    for i = 1, client.getNumItemRanks() do
        local name, rank, value = client.getItemRankEntry(i)
        if rank and rank > 0 then owned[name] = {rank, value} end
    end
    for _, entry in ipairs({{"shoes", 1.0}, {"lightning_rod", 0.0}, {"patience", -1.0}, {"raincheck", 0.0},
                            {"speed", 0.0}, {"tableswap", 0.0}, {"zombify", 0.0}}) do
        local name, rank, value = entry[1], 0, entry[2]
        if owned[name] then rank, value = owned[name][1], owned[name][2] end
        if name == "shoes" then value = value / SCALE end
        -- A cool-down item's value is the spell's cool-down in seconds: scaled like the tuning
        -- values, and what the spell bar counts down.
        if name ~= "patience" and COOLDOWNS[name] and value > 0 then
            value = dur(value)
            COOLDOWNS[name] = value
        end
        client.setItemRank(name, rank, value)
    end
    -- Those calls also wrote the level's copies (rank 0, the scaled shoes) into the owned items:
    -- the game keeps what the player owns.
    client.restoreItemRanks()
    local nodes = paths.build(config.tables, {left = 30, right = 1010, top = 214, bottom = 750})
    core.log("level: " .. config.restaurant .. "-" .. config.number .. " open with " .. #config.tables ..
             " tables, " .. #config.queues .. " queues, " .. booked .. " groups, " .. nodes .. " path points" ..
             (config.lives and (", " .. config.lives .. " lives") or (", " .. config.totalTime .. " s")) ..
             ", spells " .. (#config.spells > 0 and table.concat(config.spells, ",") or "none") ..
             ", target " .. config.targetScore)
    audio.playMusic(config.music)
end

-- --- The level's events -----------------------------------------------------------------------------

local function on(id, handler) gui.attachHandler(-1, id, function(_, ...) handler(...) end) end

on(client.EVENT_TYPE_LEVEL_ADD_CUSTOMER, function(id, kindName, size)
    local kind = kinds.find(kindName) or kinds[1]
    local g = {id = id, kind = kind, size = size, members = {}}
    for i = 1, size do g.members[i] = walker(personSprite(kind.row), config.door.x, config.door.y) end
    g.icon = itemSprite({"happy", "angry", "laughing"}, 0.5)
    g.bar = itemSprite({"s0", "s1", "s2", "s3", "s4", "s5"}, 0.75)
    groups[id] = g
end)

on(client.EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_QUEUE, function(id, q)
    local g = groups[id]
    if not g then return end
    if not g.arrived then
        g.arrived = true
        for i, m in ipairs(g.members) do place(m, config.door.x + (i - 1) * 14, config.door.y) end
        showGroup(g, true)
        drawPatience(g)
        core.log("level: group " .. id .. " arrives in queue " .. q)
    elseif not g.visible then
        -- Back from a rain check: in through the door again.
        for i, m in ipairs(g.members) do place(m, config.door.x + (i - 1) * 14, config.door.y) end
        showGroup(g, true)
        drawPatience(g)
    end
    layoutQueue(q)
end)

on(client.EVENT_TYPE_LEVEL_REMOVE_CUSTOMER_FROM_QUEUE, function(id, q) layoutQueue(q) end)
on(client.EVENT_TYPE_LEVEL_MOVE_CUSTOMER_AMONGST_QUEUE, function(id, from, to)
    layoutQueue(from)
    layoutQueue(to)
end)

local function seatGroup(g, tableId)
    local t = tables[tableId]
    local spots = {}
    for i, seat in ipairs(SEATS[t.def.capacity]) do spots[i] = {t.def.x + seat[1], t.def.y + seat[2] + 14} end
    showGroup(g, true)
    walkGroup(g, spots, WALK_SPEED)
end

on(client.EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_TABLE, function(id, tableId)
    local g = groups[id]
    if not g or not tables[tableId] then return end
    seatGroup(g, tableId)
    play("seat")
    core.log("level: group " .. id .. " seated at table " .. tableId)
end)

on(client.EVENT_TYPE_LEVEL_CUSTOMER_CHANGE_SATISFACTION, function(id)
    local g = groups[id]
    if g then
        showEmotion(g)
        if not g.leaving then drawPatience(g) end
        drawGroupEffect(g)
    end
end)

-- The dust cloud follows the fight, not the table: it hangs over a table while the guests seated
-- there are a fight's victim (the level changes their state as a fight starts and stops).
local function drawFightClouds()
    for _, t in pairs(tables) do
        local _, _, _, _, customer = client.getTableState(t.def.id)
        local render = customer and customer ~= -1 and select(3, client.getCustomerState(customer))
        sprite.show(t.cloud, render == client.RENDER_FIGHTING)
    end
end

on(client.EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE, function(id)
    drawFightClouds()
    local g = groups[id]
    if not g then return end
    local _, _, render, _, tableId = client.getCustomerState(id)
    -- Only a fight's attacker is drawn as nothing while at a table: it is inside the dust cloud at
    -- the victim's table.
    if render == client.RENDER_NONE and tableId ~= -1 then
        showGroup(g, false)
        hidePatience(g)
    end
    drawGroupEffect(g)
end)

local gone, goneCount = {}, 0   -- customers the level reported gone (game event "left")
local checkLivesEnd
on(client.EVENT_TYPE_LEVEL_CUSTOMER_LEAVING, function(id)
    local g = groups[id]
    if not g or g.leaving then return end
    g.leaving = true
    hidePatience(g)
    drawGroupEffect(g)
    local _, satisfaction = client.getCustomerState(id)
    if (satisfaction or 0) <= 0 then play("walkout") end
    -- A fight's attacker was hidden in the dust cloud: it reappears where it sat.
    showGroup(g, true)
    walkGroup(g, clusterAt(g.size, config.door.x, config.door.y), LEAVE_SPEED, function()
        showGroup(g, false)
        sprite.show(g.icon, false)
        send(client.EVENT_TYPE_LEVEL_CUSTOMER_LEFT, id)
    end)
end)

on(client.EVENT_TYPE_LEVEL_TABLE_STATE_CHANGE, function(id)
    drawTable(id)
    drawDislikes()
    drawHighlights()
end)

on(client.EVENT_TYPE_LEVEL_TABLE_OPTION_HIGHLIGHT, function(option, a, b)
    highlight.option, highlight.a, highlight.b = option, a, b
    if player then player:highlight(option, a, b) end
    drawHighlights()
end)
on(client.EVENT_TYPE_LEVEL_UPDATE_HIGHLIGHTS, drawHighlights)

on(client.EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE, function(code)
    drawHands()
    local busy = client.getWaiterState()
    if code == "" or busy ~= 1 then return end
    local x, y = spotOf(code)
    if not x then
        send(client.EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, code)
        return
    end
    walkTo(waiter, x, y, waiterSpeed, function() send(client.EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, code) end)
end)

on(client.EVENT_TYPE_LEVEL_KITCHEN_STATE_CHANGE, drawCounter)
on(client.EVENT_TYPE_LEVEL_COOK_STATE_CHANGE, function(busy) sprite.show(steam, busy == 1) end)

on(client.EVENT_TYPE_LEVEL_CLEAN_TABLE, function(tableId)
    play("clean")
    after(dur(1.5), function() send(client.EVENT_TYPE_LEVEL_TABLE_CLEANED, tableId) end)
end)
-- Scripts hear the cleaning before the level does: look again on the next frame.
on(client.EVENT_TYPE_LEVEL_TABLE_CLEANED, function() after(0, function() checkLivesEnd() end) end)

local BONUS_NAMES = {
    [client.POINTS_TYPE_TIP] = "points.tip", [client.POINTS_TYPE_STREAK] = "points.streak",
    [client.POINTS_TYPE_TABLE_MATCH] = "points.match", [client.POINTS_TYPE_PATTERN] = "points.bonus",
}
on(client.EVENT_TYPE_LEVEL_POINTS_CHANGE, function(kind, tableId, queue, amount)
    local x, y = width / 2, 60
    if tables[tableId] then
        x, y = tables[tableId].def.x, tables[tableId].def.y - 70
    elseif queueDef(queue) then
        x, y = queueDef(queue).x, config.queueTop + 10
    end
    if kind == client.POINTS_TYPE_TIP then play("coin") end
    if kind == client.POINTS_TYPE_SERVICE and amount == 20 then play("order") end
    if kind == client.POINTS_TYPE_SERVICE and amount == 40 then play("pay") end
    local points = math.floor(amount + 0.5)
    if kind == client.POINTS_TYPE_PENALTY then
        floatText("-" .. points, x, y, 0xFFFF5040)
    elseif kind == client.POINTS_TYPE_SERVICE then
        floatText("+" .. points, x, y, 0xFFFFF3A0)
    else
        -- A bonus says what it is for, in the words of the result's bonus line.
        local name = T(BONUS_NAMES[kind] or "points.bonus")
        if kind == client.POINTS_TYPE_STREAK then
            name = name .. " \195\151" .. math.floor(amount / client.POINTS_STREAK_BONUS + 0.5)
            board:once("streak")
        elseif kind == client.POINTS_TYPE_TABLE_MATCH then
            board:once("match")
        end
        floatText(name .. " +" .. points, x, y, 0xFF80FF80, 200)
    end
end)

-- The story of the evening goes to the log as well: "level: event <game event> <id>".
local GAME_EVENT_SOUNDS = {
    [client.GAME_EVENT_ORDER_READY] = "bell", [client.GAME_EVENT_CUSTOMER_EATING] = "serve",
}
on(client.EVENT_TYPE_LEVEL_GAME_EVENT, function(code, id)
    core.log("level: event " .. code .. " " .. id)
    if code == client.GAME_EVENT_CUSTOMER_LEFT and not gone[id] then
        gone[id] = true
        goneCount = goneCount + 1
        after(0, function() checkLivesEnd() end)
    end
    if GAME_EVENT_SOUNDS[code] then play(GAME_EVENT_SOUNDS[code]) end
end)

-- Fights, and Rollo who breaks them up.
on(client.EVENT_TYPE_LEVEL_FIGHT_START, function(attacker, victim)
    play("fight")
    board:once("fight", nil, true)
    core.log("level: group " .. attacker .. " picks a fight with group " .. victim)
end)

on(client.EVENT_TYPE_LEVEL_ROLLO_JUMP, function(tableId)
    play("leap")
    sprite.phase(rolloSprite, "jump")
    local t = tables[tableId]
    if t then
        rollo.bubble = talk:say(T("level.rollo.line"), rollo.x, rollo.y - 50, dur(1.6),
                                function() return rollo.x, rollo.y - 50 end)
        if not rollo.shot then
            rollo.shot = true
            after(dur(0.3), function() screenshot("speech_rollo") end)
        end
        walkTo(rollo, t.def.x, t.def.y + 30, ROLLO_SPEED, function() send(client.EVENT_TYPE_LEVEL_ROLLO_LANDED) end)
    else
        walkTo(rollo, config.rolloHome.x, config.rolloHome.y, ROLLO_SPEED, function()
            sprite.phase(rolloSprite, "sleep")
            send(client.EVENT_TYPE_LEVEL_ROLLO_LANDED)
        end)
    end
end)

on(client.EVENT_TYPE_LEVEL_ROLLO_GRAB, function(first, second)
    -- The fighters have their say as Rollo carries them off, one each side of him (the pair kept
    -- inside the view, so that neither covers the other).
    talk:hush(rollo.bubble)
    local middle = math.max(talk.WIDTH + 8, math.min(width - talk.WIDTH - 8, rollo.x))
    for i, key in ipairs({first, second}) do
        if key ~= "" then talk:say(T(key), middle + (i == 1 and -1 or 1) * (talk.WIDTH / 2 + 4), rollo.y - 60, dur(2.2)) end
    end
    if not rollo.grabShot then
        rollo.grabShot = true
        after(dur(0.3), function() screenshot("speech_guests") end)
    end
    after(dur(0.8), function() send(client.EVENT_TYPE_LEVEL_ROLLO_GRABBED) end)
end)

on(client.EVENT_TYPE_LEVEL_KICK_CUSTOMER, function(tableId, id)
    after(dur(0.5), function() send(client.EVENT_TYPE_LEVEL_CUSTOMER_KICKED, id) end)
end)

-- Spells as the player sees them: effects on the guests and tables they touched.
local swapFirst = nil
local spellShots = {}
on(client.EVENT_TYPE_LEVEL_SPELL, function(name, action, a, b, flag)
    core.log("level: spell " .. name .. " action " .. action .. " " .. a .. " " .. b .. " " .. flag)
    if action ~= client.SPELL_ACTION_CLICK and not (action == client.SPELL_ACTION_ACTIVATE and name == "speed") then
        if action == client.SPELL_ACTION_FAIL then play("walkout") end
        return
    end
    if name == "patience" then
        if tables[a] then flash("patience", tables[a].def.x, tables[a].def.y - 40, 1.2) end
        local q = queueDef(b)
        if q then flash("patience", q.x, q.front - 60, 1.2) end
    elseif name == "raincheck" then
        local q = queueDef(b)
        if q then flash("raincheck", q.x, q.front - 40, 1.2) end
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
                hidePatience(g)
                walkGroup(g, clusterAt(g.size, config.door.x, config.door.y), WALK_SPEED, function()
                    if not queued(id) then showGroup(g, false) end
                end)
            end
        end
    elseif name == "zombify" then
        if tables[a] then flash("zombify", tables[a].def.x, tables[a].def.y, 1.8) end
    elseif name == "tableswap" then
        if flag == 0 then
            swapFirst = a
        else
            for _, id in ipairs({swapFirst, a}) do
                if tables[id] then flash("tableswap", tables[id].def.x, tables[id].def.y, 1.6) end
            end
            -- The guests of both tables change places.
            for _, id in ipairs({swapFirst, a}) do
                local _, _, _, _, customer = client.getTableState(id)
                if groups[customer] then seatGroup(groups[customer], id) end
            end
        end
    end
    if flag == 1 or name == "speed" then
        play("spell")
        if not spellShots[name] then
            spellShots[name] = true
            after(dur(0.3), function() screenshot("spell_" .. name) end)
        end
    end
end)

-- The Murga: it comes in, waits while the waiter carries the cure to the marked tables, and either
-- slinks off or roars and strikes the guests still marked.
local murgaState = client.MURGA_IDLE
on(client.EVENT_TYPE_LEVEL_CHANGE_MURGA_STATE, function(state)
    murgaState = state
    core.log("level: murga state " .. state)
    local spot, door = config.murgaSpot, config.murgaDoor
    if state == client.MURGA_ENTERING then
        play("murga")
        board:once("murga", nil, true)
        place(murgaWalker, door.x, door.y)
        sprite.phase(murga, "walk")
        sprite.show(murga, true)
        walkTo(murgaWalker, spot.x, spot.y, MURGA_SPEED, function()
            sprite.phase(murga, "idle")
            send(client.EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED, client.MURGA_ENTERING)
        end)
    elseif state == client.MURGA_READY then
        after(dur(0.4), function() screenshot("murga") end)
    elseif state == client.MURGA_LOOSES then
        sprite.phase(murga, "leave")
        walkTo(murgaWalker, door.x, door.y, MURGA_SPEED * 1.6, function()
            sprite.show(murga, false)
            send(client.EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED, client.MURGA_LOOSES)
        end)
    elseif state == client.MURGA_ATTACK then
        sprite.phase(murga, "roar")
        play("murga")
        after(dur(1.5), function()
            sprite.phase(murga, "leave")
            walkTo(murgaWalker, door.x, door.y, MURGA_SPEED * 1.6, function() sprite.show(murga, false) end)
            send(client.EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED, client.MURGA_ATTACK)
        end)
    end
    if state ~= client.MURGA_READY then gui.setTextCaption(murgaClock, "") end
end)

-- --- The end of the evening -------------------------------------------------------------------------

local dialog = nil   -- the dialog this layer has open
local function openDialog(name)
    dialog = name
    widgets.startDialog(name)
end


local function finish(code)
    if ended then return end
    ended = true
    local score = math.floor(client.getScores() + 0.5)
    core.log("level: ended with code " .. code .. ", score " .. score .. " of " .. config.targetScore ..
             ", spells cast " .. (function()
                 local list = {}
                 for _, name in ipairs(levels.spellOrder) do
                     if castCount[name] then list[#list + 1] = name .. "=" .. castCount[name] end
                 end
                 return #list > 0 and table.concat(list, ",") or "none"
             end)())
    play((code == client.LEVEL_END_CODE_TASKS_COMPLETE or
          (code == client.LEVEL_END_CODE_TIME_UP and score >= config.targetScore)) and "win" or "lose")
    preferences.writePref("level._endCode", code)
    preferences.writePref("level._autoplay", playMode ~= "")
    after(dur(1.5), function() openDialog("levelResult") end)
end

on(client.EVENT_TYPE_LEVEL_ENDED, finish)

-- In the levels with lives the game keeps no clock and never ends a level by itself while lives
-- are left: the evening is over when every booked group has gone and every table is clean.
function checkLivesEnd()
    if not config.lives or ended then return end
    if goneCount < booked then return end
    for id in pairs(tables) do
        local _, seated, _, _, customer, render = client.getTableState(id)
        if customer ~= -1 or render ~= client.TABLE_RENDER_EMPTY then return end
    end
    local score = client.getScores()
    local code = score >= config.targetScore and client.LEVEL_END_CODE_TASKS_COMPLETE or
                 client.LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE
    send(client.EVENT_TYPE_LEVEL_ENDED, code)
end

-- --- Pause ------------------------------------------------------------------------------------------

local function pause()
    if paused or ended then return end
    paused = true
    client.pauseGame(true, true)
    core.log(string.format("level: paused at %.2f", client.getGameTime()))
    openDialog("pauseDialog")
end
local function resume()
    paused = false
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
    if not player then pause() end
end)

-- --- Clicks -----------------------------------------------------------------------------------------

local function inside(x, y, left, top, right, bottom) return x >= left and x < right and y >= top and y < bottom end

-- The place code of what is under (x, y), nil for the floor.
local function placeAt(x, y)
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
        if inside(x, y, t.def.x - 72, t.def.y - halfHeight, t.def.x + 72, t.def.y + halfHeight) then return "t" .. id end
    end
end

-- The tutorial watches the player's clicks on the restaurant; it points at places by their codes.
local function pointOf(code)
    local o, f = kitchen.order, kitchen.food
    if code == "ko" then return (o.left + o.right) / 2, (o.top + o.bottom) / 2 end
    if code == "kf" then return (f.left + f.right) / 2, (f.top + f.bottom) / 2 end
    local q = queueDef(tonumber(code:match("^q(%d+)f$") or ""))
    if q then return q.x, q.front - 18 end
    local t = tables[tonumber(code:match("^t(%d+)$") or "")]
    if t then return t.def.x, t.def.y end
    q = queueDef(tonumber(code:match("^q(%d+)b$") or ""))
    if q then return q.x, q.front + q.step end
end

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
    if lastClick.code ~= code or now - lastClick.at > 1 then x, y = pointOf(code) end
    refuse(reason, x or width / 2, y or 400)
end)
if teaching then
    tutor = require("tutorial").new({
        config = config, tables = tables, point = pointOf, arrow = itemSprite({"arrow"}, 0.7), arrowZ = Z_BAR + 5,
        -- The first group has walked in and stands at the front of its queue.
        arrived = function(queue)
            local g = groups[client.getQueueCustomer(queue, 1)]
            return g ~= nil and g.visible and leader(g).route == nil
        end,
        seatable = function(id)
            return tableLit(id, client.TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY, highlight.a, 0) == true and
                   highlight.option == client.TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY
        end,
        finished = function()
            tutor = nil
            client.setTutorialEnabled(false)
            if progress.saveCurrent() then core.trace("progress", "progress: tutorial done, slot saved") end
        end,
    })
end

local function clickAt(x, y)
    if tutor and tutor:contains(x, y) then return end
    if inside(x, y, PAUSE_BUTTON.x - PAUSE_BUTTON.half, PAUSE_BUTTON.y - PAUSE_BUTTON.half,
              PAUSE_BUTTON.x + PAUSE_BUTTON.half, PAUSE_BUTTON.y + PAUSE_BUTTON.half) then
        pause()
        return
    end
    for _, slot in ipairs(spellBar) do
        if inside(x, y, slot.x - 28, slot.y - 28, slot.x + 28, slot.y + 28) then
            if not castSpell(slot.name) and client.getSpellState(slot.name) ~= client.SPELL_WAITING then
                refuse("spell", x, y)
            end
            return
        end
    end
    local code = placeAt(x, y)
    if tutor then tutor:click(code) end
    lastClick = {x = x, y = y, code = code, at = now}
    if code then
        client.addClick(code)
    elseif client.getSpellState("murga") ~= client.SPELL_ACTIVE then
        -- A click on the floor lets a spell that waits for its target go (it fails), and lets go
        -- of the selected group.
        local used = client.getSelectedQueue() ~= -1
        for _, slot in ipairs(spellBar) do
            used = used or client.getSpellState(slot.name) == client.SPELL_WAITING
        end
        if used then client.addClick("fr") else refuse("nothing", x, y) end
    end
end

gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_CLICK, function(_, x, y, buttons, before)
    if ended or paused or not core.bitTest(buttons, 0) or core.bitTest(before, 0) then return end
    clickAt(x, y)
end)

-- --- Every frame ------------------------------------------------------------------------------------

if playMode ~= "" then
    player = autoplay.new({
        config = config, careless = playMode == "bad", castSpell = castSpell, scale = SCALE,
        log = function(text) core.log("autoplay: " .. text) end,
    })
end

local built = false
local shotAtStart = false
gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function(_, time, delta)
    if not built then
        built = true
        buildLevel()
    end
    if paused then return end
    local step = math.min(delta, 0.25)
    now = now + step
    runTimers()
    stepWalkers(step)
    stepFloaters()
    drawHands()
    drawSpellBar()
    if not shotAtStart and now > dur(8) then
        shotAtStart = true
        screenshot("start")
    end
    local selected = client.getSelectedQueue()
    local def = queueDef(selected)
    if def and client.getQueueCount(selected) > 0 then
        local g = groups[client.getQueueCustomer(selected, 1)]
        local m = g and leader(g)
        sprite.move(selectArrow, def.x, (m and m.y or def.front) - 64, Z_ICONS)
        sprite.show(selectArrow, true)
    else
        sprite.show(selectArrow, false)
    end
    for _, g in pairs(groups) do
        local m = leader(g)
        if m and g.visible then
            sprite.move(g.icon, m.x, m.y - 72, Z_ICONS)
            sprite.move(g.bar, m.x, m.y + 8, Z_ICONS - 1)
            if g.effect then sprite.move(g.effect, m.x + (g.size - 1) * 9, m.y - 30, Z_ICONS + 1) end
        end
    end
    if murgaState == client.MURGA_READY then
        local _, progress = client.getSpellState("murga")
        gui.setTextCaption(murgaClock, tostring(math.ceil(progress * MURGA_TIMEOUT / SCALE)))
    end
    updateHud()
    talk:update(now)
    if not ended then
        watchForHints()
        board:update(now)
    end
    if tutor and not ended then tutor:update(now) end
    if player and not ended then player:step(now) end
end)

gui.attachHandler(-1, gui.EVENT_TYPE_LAYER_DELETE, function(_, screen, layer)
    if screen == gui.screenIndex and layer == gui.layerIndex then
        for _, id in ipairs(sprites) do sprite.delete(id) end
        sprites = {}
    end
end)
