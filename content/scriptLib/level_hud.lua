-- What the level shows over the restaurant: the score and the goal, the title, the clock or the
-- hearts of the lives, the kitchen's captions, the pause button, the hints of the evening, the
-- speech bubbles and the points that rise where they were earned. One per layer:
--
--   local hud = require("level_hud").new(ctx)
--   -- ctx: {config, scale, playMode, teaching, now, Z, width, art, after, screenshot, tutor}
--   hud.board, hud.talk           -- the hints (hints.lua) and the speech bubbles (speech.lua)
--   hud.PAUSE_BUTTON              -- {x, y, half}: where the pause button takes clicks
--   hud.update()                  -- every frame: the score, the clock, the hearts
--   hud.floatText(text, x, y, colour [, boxWidth]); hud.stepFloaters() every frame
local widgets = require("menu_widgets")
local levels = require("levels")
local progress = require("progress")
local hintsLib = require("hints")
local T = widgets.text

local M = {}

-- The hint of the evening: how to play on the first level, what is new on the others.
local function hintKey(config)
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

function M.new(ctx)
    local config, Z, width, art = ctx.config, ctx.Z, ctx.width, ctx.art
    local hud = {}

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

    hud.PAUSE_BUTTON = {x = 996, y = 24, half = 20}
    local pauseButton = art.uiSprite({{"pause", 0}}, 0.62)
    sprite.move(pauseButton, hud.PAUSE_BUTTON.x, hud.PAUSE_BUTTON.y, Z.BAR)
    sprite.show(pauseButton, true)

    -- Lives, in the levels that count them: one heart each.
    local hearts = {}
    if config.lives then
        for i = 1, config.lives do
            hearts[i] = art.uiSprite({{"heart", 5}}, 0.42)
            sprite.move(hearts[i], width - 240 + (i - 1) * 30, 24, Z.BAR)
            sprite.show(hearts[i], true)
        end
    end

    -- Hints wait while the tutorial talks; a one-time hint shown goes into the slot at once.
    local board = hintsLib.new({
        blocked = function() return ctx.tutor ~= nil end,
        shown = function(name)
            if ctx.playMode == "" then progress.saveCurrent() end
            ctx.after(0.5, function() ctx.screenshot("hint_" .. name) end)
        end,
    })
    hud.board = board
    if not ctx.teaching then
        local key = hintKey(config)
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
    function hud.update()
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
        local left = math.max(0, math.ceil((client.getGameTimeLeft() or 0) / ctx.scale))
        if left ~= shownTime then
            shownTime = left
            gui.setTextCaption(timeText,
                               T("hud.time") .. ": " .. string.format("%d:%02d", math.floor(left / 60), left % 60))
        end
    end

    -- Speech bubbles and the notes of refused clicks.
    local talk = require("speech").new({sprite = art.newSprite, z = Z.SPEECH})
    hud.talk = talk

    -- Points rise from where they were earned and fade away.
    local floaters = {}
    function hud.floatText(text, x, y, colour, boxWidth)
        boxWidth = boxWidth or 120
        -- Texts earned at the same place at once stack downwards instead of covering each other.
        for _, f in ipairs(floaters) do
            if f.x == x and ctx.now - f.born < 0.5 and f.y >= y then y = f.y + 22 end
        end
        -- Nor do they cover what people say (they rise 42 pixels).
        y = talk:clearOf(x, y, boxWidth, 24, 42)
        local id = widgets.label(text, "Gui/Small", x, y, boxWidth, 24)
        gui.setTextColor(id, colour)
        floaters[#floaters + 1] = {id = id, x = x, y = y, born = ctx.now, colour = colour, width = boxWidth}
    end
    function hud.stepFloaters()
        local keep = {}
        for _, f in ipairs(floaters) do
            local age = ctx.now - f.born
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

    return hud
end

return M
