-- The start screen: backdrop, title and the main menu. Its dialogs run on the dialog screen.
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local progress = require("progress")
local T = widgets.text

local width, height = gui.screenWidth, gui.screenHeight

gui.setBackground("Gui/Backdrop")
require("menu_sounds").menuMusic()

local title = widgets.label(T("game.title"), "Gui/Title", width / 2, height * 0.12, width / 2, 70)
gui.setTextGradient(title, 0xFFFFE9A8, 0xFFE08A2C)
local subtitle = widgets.label(T("start.subtitle"), "Gui/Text", width / 2, height * 0.12 + 84, width / 2, 30)
gui.setTextColor(subtitle, 0xFFF2D9B0)

local buttonWidth, buttonHeight, gap = 320, 56, 14
local top = height * 0.34
local function place(index) return (width - buttonWidth) / 2, top + index * (buttonHeight + gap) end


local menu = {
    {"start.play", function()
        -- The game's own screens hook in through this event.
        core.sendEvent(core.EVENT_TYPE_GENERIC_EVENT, "start.play")
        -- Play goes on with the slot chosen or played last; without one, the player picks a slot
        -- (the slot screen also tells when the last one cannot be read).
        progress.resumeLastSlot()
        if progress.currentSlot() then
            gui.loadLayer("levelChoice", 0, 0)
        else
            extras.hand("slotsFromPlay", true)
            gui.loadLayer("slotScreen", 0, 0)
        end
    end},
    {"start.slots", function()
        extras.hand("slotsFromPlay", false)
        gui.loadLayer("slotScreen", 0, 0)
    end},
    {"start.options", function() widgets.startDialog("optionsDialog") end},
    {"start.highscores", function() gui.loadLayer("highScores", 0, 0) end},
    {"start.language", function() widgets.startDialog("languageDialog") end},
    {"start.quit", function() widgets.startDialog("quitDialog") end},
}
for index, entry in ipairs(menu) do
    local x, y = place(index - 1)
    widgets.button(T(entry[1]), x, y, buttonWidth, buttonHeight, entry[2])
end
widgets.trackMouse()

local dialogOpen = false
widgets.onDialogEnd(function(result, text)
    dialogOpen = false
    core.log("start screen: dialog ended with " .. result .. " " .. text)
    -- The language dialog ends with the code it chose: the screen is built again in it.
    if result == 1 and text ~= "yes" and text ~= "" and core.setLanguage(text) then gui.loadLayer("startScreen", 0, 0) end
end)

-- Escape asks whether to quit (it does not end the program by itself).
gui.attachHandler(-1, gui.EVENT_TYPE_KEY_PRESS, function(_, character, key)
    if key == 27 and not dialogOpen then
        dialogOpen = true
        widgets.startDialog("quitDialog")
    end
end)

-- --level=R-N goes straight into that level (for tests and for content authors).
local levels = require("levels")
local startLevel = levels.startLevel()
if startLevel and preferences.readPref("level._startedFromOption") ~= true then
    preferences.writePref("level._startedFromOption", true)
    levels.choose(startLevel)
    gui.loadLayer("level", 0, 0)
end

-- Animated decoration: steaming bowls beside the menu and coins turning below it. Sprites belong
-- to the sprite manager, not to the layer, so the layer removes its own when it goes.
local decorations = {}
local function decoration(material, frames, columns, size, fps, x, y, scale)
    local id = sprite.create()
    local phase = sprite.addPhase(id, "play", fps, sprite.CYCLE)
    for f = 0, frames - 1 do
        sprite.addFrame(id, phase, material, (f % columns) * size, math.floor(f / columns) * size, size, size,
                        size / 2, size)
    end
    sprite.move(id, x, y, 1)
    sprite.scale(id, scale)
    sprite.show(id, true)
    decorations[#decorations + 1] = id
end
decoration("Sprites/Steam", 8, 4, 64, 8, width * 0.17, height * 0.8, 2)
decoration("Sprites/Steam", 8, 4, 64, 8, width * 0.83, height * 0.8, 2)
for i = -1, 1 do
    decoration("Sprites/Coin", 8, 8, 32, 12 + i, width / 2 + i * 56, height - 64, 1)
end
gui.attachHandler(-1, gui.EVENT_TYPE_LAYER_DELETE, function(id, screen, layer)
    if screen == gui.screenIndex and layer == gui.layerIndex then
        for _, s in ipairs(decorations) do sprite.delete(s) end
        decorations = {}
    end
end)
