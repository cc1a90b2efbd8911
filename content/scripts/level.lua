-- The demo level: one evening at the diner. The layer builds the level through the client library,
-- draws it with sprites (guests, waiter, tables, plates, icons, Rollo), turns the player's clicks
-- into place codes and answers the level's events once their animations have played.
local widgets = require("menu_widgets")
local sounds = require("menu_sounds")
local config = require("level_config")
local T = widgets.text

-- Tuning read by the game when the level starts running (the layer is screen 0, layer 0).
MAX_QUEUE_LENGTH = config.queueLength

local WALK_SPEED, LEAVE_SPEED = 260, 220
local PERSON_SCALE = 1.15
local Z_RING, Z_TABLE, Z_PEOPLE, Z_PLATES, Z_WAITER, Z_ROLLO, Z_CLOUD, Z_ICONS = 1, 10, 20, 30, 40, 50, 55, 60

gui.setBackground("Level/Floor")

-- --- Time and deferred work ------------------------------------------------------------------------

local now = 0
local timers = {}
local function after(seconds, action) timers[#timers + 1] = {at = now + seconds, action = action} end
local function runTimers()
    local due = {}
    local keep = {}
    for _, t in ipairs(timers) do
        if t.at <= now then due[#due + 1] = t else keep[#keep + 1] = t end
    end
    timers = keep
    for _, t in ipairs(due) do t.action() end
end

local function send(id, ...) core.sendEvent(id, ...) end

-- The level's own sounds (media/level), loaded on first use; one that cannot be loaded stays silent.
local soundIds = {}
local function play(name)
    if soundIds[name] == nil then soundIds[name] = audio.createSound("level/level_" .. name .. ".wav") end
    if soundIds[name] ~= 0 then audio.playSound(soundIds[name]) end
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
local function itemSprite(names, scale, z)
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
    local walk = sprite.addPhase(id, "walk", 6, sprite.CYCLE)
    sprite.addFrame(id, walk, "Level/People", 32, row * 48, 32, 48, 16, 46)
    sprite.addFrame(id, walk, "Level/People", 64, row * 48, 32, 48, 16, 46)
    sprite.scale(id, PERSON_SCALE)
    return id
end

-- --- Things that walk ---------------------------------------------------------------------------------

-- A walker is a sprite at (x, y) that may be on its way to (tx, ty).
local walkers = {}
local function walker(spriteId, x, y, z)
    local w = {sprite = spriteId, x = x, y = y, z = z or Z_PEOPLE}
    sprite.move(spriteId, x, y, w.z + y / 100)
    walkers[#walkers + 1] = w
    return w
end

local function place(w, x, y)
    w.x, w.y, w.target = x, y, nil
    sprite.move(w.sprite, x, y, w.z + y / 100)
end

local function walkTo(w, x, y, speed, done)
    w.target = {x = x, y = y, speed = speed, done = done}
    if not w.walking then
        w.walking = true
        sprite.phase(w.sprite, "walk")
    end
end

local function stepWalkers(delta)
    for _, w in ipairs(walkers) do
        local t = w.target
        if t then
            local dx, dy = t.x - w.x, t.y - w.y
            local distance = math.sqrt(dx * dx + dy * dy)
            local step = t.speed * delta
            if distance <= step then
                w.target = nil
                place(w, t.x, t.y)
                if w.walking then
                    w.walking = false
                    sprite.phase(w.sprite, "idle")
                end
                if t.done then t.done() end
            else
                w.x, w.y = w.x + dx / distance * step, w.y + dy / distance * step
                sprite.move(w.sprite, w.x, w.y, w.z + w.y / 100)
            end
        end
    end
end

-- --- The HUD ------------------------------------------------------------------------------------------

local width = gui.screenWidth
local scoreText = widgets.label("", "Gui/Small", 16, 11, 360, 24, -1, -1)
gui.setTextColor(scoreText, 0xFFFFE9A8)
local titleText = widgets.label(T("level.demo.title"), "Gui/Small", width / 2, 11, 300, 24)
gui.setTextColor(titleText, 0xFFF2D9B0)
local timeText = widgets.label("", "Gui/Small", width - 200, 11, 184, 24, -1, -1)
gui.setTextColor(timeText, 0xFFFFE9A8)
local orderLabel = widgets.label(T("level.kitchen.order"), "Gui/Small", 650, 143, 110, 22)
gui.setTextColor(orderLabel, 0xFFFFF3D6)
local foodLabel = widgets.label(T("level.kitchen.food"), "Gui/Small", 893, 143, 120, 22)
gui.setTextColor(foodLabel, 0xFF2A2A30)

local hint = widgets.label("", "Gui/Small", 290, 682, 580, 84, -1, -1)
gui.setTextColor(hint, 0xFFFFF3D6)
gui.setTextCaption(hint, gui.formatText(hint, T("level.hint"), 580))
after(25, function() gui.setTextCaption(hint, "") end)

local shownScore, shownTime = nil, nil
local function updateHud()
    local score = math.floor((client.getScores() or 0) + 0.5)
    if score ~= shownScore then
        shownScore = score
        gui.setTextCaption(scoreText, T("hud.score") .. ": " .. score .. "   " .. T("hud.goal") .. ": " ..
                           config.targetScore)
    end
    local left = math.max(0, math.ceil(client.getGameTimeLeft() or 0))
    if left ~= shownTime then
        shownTime = left
        gui.setTextCaption(timeText, T("hud.time") .. ": " .. string.format("%d:%02d", math.floor(left / 60), left % 60))
    end
end

-- Points rise from where they were earned and fade away.
local floaters = {}
local function floatText(text, x, y, colour)
    -- Texts earned at the same place at once stack downwards instead of covering each other.
    for _, f in ipairs(floaters) do
        if f.x == x and now - f.born < 0.5 and f.y >= y then y = f.y + 22 end
    end
    local id = widgets.label(text, "Gui/Small", x, y, 120, 24)
    gui.setTextColor(id, colour)
    floaters[#floaters + 1] = {id = id, x = x, y = y, born = now, colour = colour}
end
local function stepFloaters()
    local keep = {}
    for _, f in ipairs(floaters) do
        local age = now - f.born
        if age > 1.4 then
            gui.deleteText(f.id)
        else
            gui.setTextRect(f.id, f.x, f.y - age * 30, 120, 24)
            local alpha = math.floor(255 * math.min(1, (1.4 - age) / 0.5))
            gui.setTextColor(f.id, alpha * 0x1000000 + f.colour % 0x1000000)
            keep[#keep + 1] = f
        end
    end
    floaters = keep
end

-- --- Tables ---------------------------------------------------------------------------------------------

local tables = {}    -- table id -> {def, sprite, ring, seatItems, centre}
for _, def in ipairs(config.tables) do
    local cell = config.tableCell[def.capacity]
    local t = {def = def, seatItems = {}}
    t.sprite = stillSprite({{"table", "Level/Tables", cell * 128, 0, 128, 128, 64, 64}})
    sprite.move(t.sprite, def.x, def.y, Z_TABLE)
    sprite.show(t.sprite, true)
    t.ring = stillSprite({{"ring", "Level/Tables", 384, 0, 128, 128, 64, 64}})
    sprite.move(t.ring, def.x, def.y, Z_RING)
    sprite.scale(t.ring, def.capacity == 6 and 1.25 or 1.05)
    for i, seat in ipairs(config.seats[def.capacity]) do
        local s = itemSprite({"menu", "p4", "p3", "p2", "p1", "p0", "dirty"}, 0.5)
        sprite.move(s, def.x + (seat[1] < 0 and -17 or 17), def.y + seat[2], Z_PLATES)
        t.seatItems[i] = s
    end
    t.number = itemSprite({"number"}, 0.5)
    sprite.move(t.number, def.x, def.y, Z_PLATES + 1)
    t.sparkle = newSprite()
    local phase = sprite.addPhase(t.sparkle, "clean", 8, sprite.CYCLE)
    for f = 0, 3 do sprite.addFrame(t.sparkle, phase, "Level/Items", f * 64, 128, 64, 64, 32, 32) end
    sprite.move(t.sparkle, def.x, def.y, Z_PLATES + 2)
    t.cloud = newSprite()
    phase = sprite.addPhase(t.cloud, "fight", 6, sprite.CYCLE)
    for f = 0, 1 do sprite.addFrame(t.cloud, phase, "Level/Items", 256 + f * 64, 128, 64, 64, 32, 32) end
    sprite.move(t.cloud, def.x, def.y - 20, Z_CLOUD)
    sprite.scale(t.cloud, 1.6)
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
    local _, seated, _, _, _, render = client.getTableState(id)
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
end

local function tableSpot(id)
    local def = tables[id].def
    return def.x, def.y + (def.capacity == 6 and 92 or 78)
end

-- --- Guests -------------------------------------------------------------------------------------------

local kinds = {}
for _, kind in ipairs(config.guests) do kinds[kind.name] = kind end

local groups = {}    -- customer id -> {id, kind, size, members, icon, leaving}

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
        if g and not g.leaving then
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
    after(1.2, function()
        if g.emotionSerial == serial then sprite.show(g.icon, false) end
        send(client.EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED, g.id)
    end)
end

-- --- The waiter, the kitchen and Rollo -----------------------------------------------------------------

local kitchen = config.kitchen
local waiter = walker(personSprite(5), kitchen.food.spotX, kitchen.food.spotY, Z_WAITER)
sprite.show(waiter.sprite, true)
local hands = {itemSprite({"order", "cloche"}, 0.42), itemSprite({"order", "cloche"}, 0.42)}

local function spotOf(code)
    if code == "ko" then return kitchen.order.spotX, kitchen.order.spotY end
    if code == "kf" then return kitchen.food.spotX, kitchen.food.spotY end
    local t = code:match("^t(%d)$")
    if t and tables[tonumber(t)] then return tableSpot(tonumber(t)) end
end

local HAND_PHASES = {[client.WAITER_HAND_RENDER_ORDER] = "order", [client.WAITER_HAND_RENDER_CLOCHE] = "cloche"}
local function drawHands()
    local _, first, second = client.getWaiterState()
    for i, value in ipairs({first, second}) do
        local phase = HAND_PHASES[value]
        if phase then sprite.phase(hands[i], phase) end
        sprite.show(hands[i], phase ~= nil)
        sprite.move(hands[i], waiter.x + (i == 1 and -17 or 17), waiter.y - 24, Z_WAITER + 9)
    end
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

local rolloSprite = stillSprite({{"sleep", "Level/Items", 384, 128, 64, 64, 32, 48},
                                 {"jump", "Level/Items", 448, 128, 64, 64, 32, 48}})
local rollo = walker(rolloSprite, config.rolloHome.x, config.rolloHome.y, Z_ROLLO)
sprite.show(rolloSprite, true)

-- Rollo leaps in an arc: the walker carries him along, the hop lifts him above the line.
local rolloHop
local function leap(x, y, done)
    sprite.phase(rolloSprite, "jump")
    local fromX, fromY = rollo.x, rollo.y
    local distance = math.sqrt((x - fromX) ^ 2 + (y - fromY) ^ 2)
    local duration = math.max(0.4, distance / 700)
    rolloHop = {start = now, duration = duration, fromX = fromX, fromY = fromY, x = x, y = y, done = done}
end
local function stepRollo()
    local hop = rolloHop
    if not hop then return end
    local t = math.min(1, (now - hop.start) / hop.duration)
    local x = hop.fromX + (hop.x - hop.fromX) * t
    local y = hop.fromY + (hop.y - hop.fromY) * t - math.sin(t * math.pi) * 120
    place(rollo, x, y)
    if t >= 1 then
        rolloHop = nil
        place(rollo, hop.x, hop.y)
        hop.done()
    end
end

local selectArrow = itemSprite({"arrow"}, 0.5)

-- --- Building the level --------------------------------------------------------------------------------

local target = config.targetScore
local function buildLevel()
    for _, kind in ipairs(config.guests) do
        local t = kind.times
        client.addCustomerTemplate(kind.name, kind.grab, "", t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8])
    end
    for _, a in ipairs(config.attractions) do client.setAttraction(a[1], a[2], a[3]) end
    client.initGame(1, 1, config.name, "evening", target, 0, 0, config.totalTime)
    -- The demo has no shop: every item at rank 0 with the value that means "as the game is tuned".
    for _, entry in ipairs(config.items) do client.setItemRank(entry[1], 0, entry[2]) end
    for _, q in ipairs(config.queues) do
        client.createQueue(q.id)
        client.setQueuePosition(q.id, q.x, q.front, 0)
    end
    for _, def in ipairs(config.tables) do
        client.createDinerTable(def.id, def.capacity, 0, "", 1, 0)
        client.setTablePosition(def.id, def.x, def.y, 0)
    end
    for _, n in ipairs(config.neighbours) do client.addNeighbourTable(n[1], n[2]) end
    for _, b in ipairs(config.bookings) do client.createCustomer(b[1], b[2], b[3], b[4], b[5], -1) end
    client.changeGameState("GAME_STATE_LEVEL", 4)
    core.log("level: " .. config.name .. " open with " .. #config.tables .. " tables, " .. #config.queues ..
             " queues and " .. #config.bookings .. " groups")
end

-- --- The level's events ----------------------------------------------------------------------------------

local function on(id, handler) gui.attachHandler(-1, id, function(_, ...) handler(...) end) end

on(client.EVENT_TYPE_LEVEL_ADD_CUSTOMER, function(id, kindName, size)
    local kind = kinds[kindName] or config.guests[1]
    local g = {id = id, kind = kind, size = size, members = {}}
    for i = 1, size do
        local m = walker(personSprite(kind.row), config.door.x, config.door.y)
        g.members[i] = m
    end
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
    end
    layoutQueue(q)
end)

on(client.EVENT_TYPE_LEVEL_REMOVE_CUSTOMER_FROM_QUEUE, function(id, q) layoutQueue(q) end)
on(client.EVENT_TYPE_LEVEL_MOVE_CUSTOMER_AMONGST_QUEUE, function(id, from, to)
    layoutQueue(from)
    layoutQueue(to)
end)

on(client.EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_TABLE, function(id, tableId)
    local g, t = groups[id], tables[tableId]
    if not g or not t then return end
    local spots = {}
    for i, seat in ipairs(config.seats[t.def.capacity]) do spots[i] = {t.def.x + seat[1], t.def.y + seat[2] + 14} end
    showGroup(g, true)
    walkGroup(g, spots, WALK_SPEED)
    sounds.click()
    core.log("level: group " .. id .. " seated at table " .. tableId)
end)

on(client.EVENT_TYPE_LEVEL_CUSTOMER_CHANGE_SATISFACTION, function(id)
    local g = groups[id]
    if g then
        showEmotion(g)
        if not g.leaving then drawPatience(g) end
    end
end)

on(client.EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE, function(id)
    local g = groups[id]
    if not g then return end
    local _, _, render, _, tableId = client.getCustomerState(id)
    -- Only a fight's attacker is drawn as nothing while at a table: it is inside the dust cloud at
    -- the victim's table.
    if render == client.RENDER_NONE and tableId ~= -1 then
        showGroup(g, false)
        hidePatience(g)
    end
end)

on(client.EVENT_TYPE_LEVEL_CUSTOMER_LEAVING, function(id)
    local g = groups[id]
    if not g or g.leaving then return end
    g.leaving = true
    hidePatience(g)
    showGroup(g, true)
    walkGroup(g, clusterAt(g.size, config.door.x, config.door.y), LEAVE_SPEED, function()
        showGroup(g, false)
        sprite.show(g.icon, false)
        send(client.EVENT_TYPE_LEVEL_CUSTOMER_LEFT, id)
    end)
end)

on(client.EVENT_TYPE_LEVEL_TABLE_STATE_CHANGE, drawTable)

on(client.EVENT_TYPE_LEVEL_TABLE_OPTION_HIGHLIGHT, function(option, a, b)
    for id, t in pairs(tables) do
        local capacity, seated, _, _, customer, render = client.getTableState(id)
        local lit = false
        if option == client.TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY then
            lit = capacity >= a and seated == 0 and customer == -1 and render == client.TABLE_RENDER_EMPTY
        elseif option == client.TABLE_OPTION_HIGHLIGHT_DELIVER_FOOD then
            lit = render == client.TABLE_RENDER_TABLE_NUMBER and (seated == a or seated == b)
        end
        sprite.show(t.ring, lit)
    end
end)

on(client.EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE, function(code)
    drawHands()
    local busy, _, _, speed = client.getWaiterState()
    if code == "" or busy ~= 1 then return end
    local x, y = spotOf(code)
    if not x then
        send(client.EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, code)
        return
    end
    walkTo(waiter, x, y, speed, function() send(client.EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, code) end)
end)

on(client.EVENT_TYPE_LEVEL_KITCHEN_STATE_CHANGE, drawCounter)
on(client.EVENT_TYPE_LEVEL_COOK_STATE_CHANGE, function(busy) sprite.show(steam, busy == 1) end)

on(client.EVENT_TYPE_LEVEL_CLEAN_TABLE, function(tableId)
    after(1.5, function() send(client.EVENT_TYPE_LEVEL_TABLE_CLEANED, tableId) end)
end)

on(client.EVENT_TYPE_LEVEL_POINTS_CHANGE, function(kind, tableId, queue, amount)
    local x, y = width / 2, 60
    if tables[tableId] then
        x, y = tables[tableId].def.x, tables[tableId].def.y - 70
    elseif queueDef(queue) then
        x, y = queueDef(queue).x, config.queueTop + 10
    end
    if kind == client.POINTS_TYPE_TIP then play("coin") end
    if kind == client.POINTS_TYPE_PENALTY then
        floatText("-" .. math.floor(amount), x, y, 0xFFFF5040)
    else
        floatText("+" .. math.floor(amount), x, y, kind == client.POINTS_TYPE_SERVICE and 0xFFFFF3A0 or 0xFF80FF80)
    end
end)

-- The story of the evening goes to the log as well: "level: event <game event> <id>".
on(client.EVENT_TYPE_LEVEL_GAME_EVENT, function(code, id)
    core.log("level: event " .. code .. " " .. id)
    if code == client.GAME_EVENT_ORDER_READY then play("bell") end
end)

-- Fights, and Rollo who breaks them up.
on(client.EVENT_TYPE_LEVEL_FIGHT_START, function(attacker, victim)
    local _, _, _, _, victimTable = client.getCustomerState(victim)
    if tables[victimTable] then sprite.show(tables[victimTable].cloud, true) end
    core.log("level: group " .. attacker .. " picks a fight with group " .. victim)
end)

on(client.EVENT_TYPE_LEVEL_FIGHT_STOP, function(victim)
    for _, t in pairs(tables) do
        local _, _, _, _, customer = client.getTableState(t.def.id)
        if customer == victim or customer == -1 then sprite.show(t.cloud, false) end
    end
end)

on(client.EVENT_TYPE_LEVEL_ROLLO_JUMP, function(tableId)
    play("leap")
    local t = tables[tableId]
    if t then
        leap(t.def.x, t.def.y + 10, function() send(client.EVENT_TYPE_LEVEL_ROLLO_LANDED) end)
    else
        leap(config.rolloHome.x, config.rolloHome.y, function()
            sprite.phase(rolloSprite, "sleep")
            send(client.EVENT_TYPE_LEVEL_ROLLO_LANDED)
        end)
    end
end)

on(client.EVENT_TYPE_LEVEL_ROLLO_GRAB, function(first, second)
    for i, key in ipairs({first, second}) do
        if key ~= "" then floatText(T(key), rollo.x - 60 + (i - 1) * 120, rollo.y - 90, 0xFFFFFFFF) end
    end
    after(0.8, function() send(client.EVENT_TYPE_LEVEL_ROLLO_GRABBED) end)
end)

on(client.EVENT_TYPE_LEVEL_KICK_CUSTOMER, function(tableId, id)
    after(0.5, function() send(client.EVENT_TYPE_LEVEL_CUSTOMER_KICKED, id) end)
end)

-- The end of the evening: the result, then back to the start screen.
local ended = false
on(client.EVENT_TYPE_LEVEL_ENDED, function(code)
    if ended then return end
    ended = true
    core.log("level: ended with code " .. code .. ", score " .. math.floor(client.getScores() + 0.5))
    after(1.0, function() gui.startDialog("levelResult") end)
end)

gui.attachHandler(-1, gui.EVENT_TYPE_END_DIALOG, function(_, result, choice)
    client.changeGameState("GAME_STATE_MENU", 1)
    gui.loadLayer(choice == "retry" and "level" or "startScreen", 0, 0)
end)

-- --- Clicks -----------------------------------------------------------------------------------------------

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

gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_CLICK, function(_, x, y, buttons, before)
    if ended or not core.bitTest(buttons, 0) or core.bitTest(before, 0) then return end
    local code = placeAt(x, y)
    if code then client.addClick(code) end
end)

-- --- Every frame ------------------------------------------------------------------------------------------

local built = false
gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function(_, time, delta)
    now = time
    if not built then
        built = true
        buildLevel()
    end
    runTimers()
    stepWalkers(math.min(delta, 0.1))
    stepRollo()
    stepFloaters()
    drawHands()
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
        if m then
            sprite.move(g.icon, m.x, m.y - 72, Z_ICONS)
            sprite.move(g.bar, m.x, m.y + 8, Z_ICONS - 1)
        end
    end
    updateHud()
end)

gui.attachHandler(-1, gui.EVENT_TYPE_LAYER_DELETE, function(_, screen, layer)
    if screen == gui.screenIndex and layer == gui.layerIndex then
        for _, id in ipairs(sprites) do sprite.delete(id) end
        sprites = {}
    end
end)

sounds.menuMusic()
