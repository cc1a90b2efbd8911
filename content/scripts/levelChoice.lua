-- The map: both restaurants with their four evenings, as the current save slot has them. The first
-- evening of each restaurant is open; each further one opens once the one before is won (the
-- slot's level scores). An open evening shows its best score and stars, the slot's current evening
-- a play sign. The shop is reached from here between levels.
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local levels = require("levels")
local progress = require("progress")
local T = widgets.text
local SCREEN = "map"

local width, height = gui.screenWidth, gui.screenHeight
gui.setBackground("Gui/Backdrop")
require("menu_sounds").menuMusic()

-- Reached straight after a start (a test, a content author): the slot played last comes back.
progress.resumeLastSlot()
local slot = progress.currentSlot()

local title = widgets.label("", "Gui/Title", width / 2, 30, width / 2, 70)
gui.setTextGradient(title, 0xFFFFE9A8, 0xFFE08A2C)
extras.caption(SCREEN, title, T("choice.title"))
local who = widgets.label("", "Gui/Small", width / 2, 100, width / 2, 24)
gui.setTextColor(who, 0xFFF2D9B0)
if slot then
    local name = client.getPlayerName()
    extras.caption(SCREEN, who, extras.format("choice.player", name ~= "" and name or T("slots.noname"),
                                              client.getCash()))
end

local currentRestaurant, currentNumber = client.getCurrentLevel()
local columnWidth, buttonWidth, buttonHeight = 460, 380, 58
for column, restaurant in ipairs(levels.restaurants) do
    local centre = width / 2 + (column - 1.5) * columnWidth
    local name = widgets.label("", "Gui/Text", centre, 146, columnWidth / 2, 30)
    gui.setTextColor(name, 0xFFF2D9B0)
    extras.caption(SCREEN, name, T("restaurant." .. restaurant .. ".title"))
    local row = 0
    for index, entry in ipairs(levels.series) do
        if entry.restaurant == restaurant then
            local y = 196 + row * (buttonHeight + 34)
            local data = levels.load(index)
            local caption = entry.number .. ". " .. T(data.title)
            local x = centre - buttonWidth / 2
            if levels.open(index) then
                local button = widgets.button("", x, y, buttonWidth, buttonHeight, function()
                    levels.choose(index)
                    gui.loadLayer("level", 0, 0)
                end)
                extras.caption(SCREEN, button.caption, caption)
                local best, _, stars = client.getLevelScore(entry.restaurant, entry.number)
                for s = 1, 3 do
                    widgets.uiIcon(s <= (stars or 0) and 3 or 2, x + 28 + (s - 1) * 26, y + buttonHeight + 1, 24)
                end
                if best then
                    local score = widgets.label("", "Gui/Small", x + 116, y + buttonHeight + 1, buttonWidth - 130, 24,
                                                -1, -1)
                    gui.setTextColor(score, 0xFFFFE9A8)
                    extras.caption(SCREEN, score, extras.format("choice.best", math.floor(best + 0.5)))
                end
                if entry.restaurant == currentRestaurant and entry.number == currentNumber then
                    -- The play sign points at the evening to play next.
                    widgets.uiIcon(1, x - 46, y + (buttonHeight - 40) / 2, 40)
                end
            else
                local face = gui.createPanel("Gui/Button")
                gui.setPanelRect(face, x, y, buttonWidth, buttonHeight)
                local label = widgets.label("", "Gui/Text", buttonWidth / 2, (buttonHeight - 26) / 2,
                                            buttonWidth / 2, 26, face)
                gui.setTextColor(label, 0xFF5A3A22)
                extras.caption(SCREEN, label, caption)
                widgets.uiIcon(4, buttonWidth - 50, (buttonHeight - 36) / 2, 36, face)
            end
            row = row + 1
        end
    end
end

local status = widgets.label("", "Gui/Small", width / 2, height - 132, width * 0.45, 24)
gui.setTextColor(status, 0xFFF2D9B0)
extras.caption(SCREEN, status, T("choice.unlock"))

local bottom, buttonW = height - 100, 260
widgets.button(T("slots.shop"), width / 2 - buttonW - 20, bottom, buttonW, 58, function()
    if progress.currentSlot() then
        extras.hand("shopReturn", "levelChoice")
        gui.loadLayer("shop", 0, 0)
    else
        extras.caption(SCREEN, status, T("slots.choosefirst"))
    end
end)
widgets.button(T("dialog.back"), width / 2 + 20, bottom, buttonW, 58, function()
    gui.loadLayer("startScreen", 0, 0)
end)
widgets.trackMouse()

gui.attachHandler(-1, gui.EVENT_TYPE_KEY_PRESS, function(_, character, key)
    if key == 27 then gui.loadLayer("startScreen", 0, 0) end
end)
