-- The choice of level: both restaurants with their four evenings. The first evening of each is
-- open; each further one opens once the one before is won in this run (the game remembers the
-- run's won levels; saving them between runs comes with the save slots).
local widgets = require("menu_widgets")
local levels = require("levels")
local T = widgets.text

local width, height = gui.screenWidth, gui.screenHeight
gui.setBackground("Gui/Backdrop")
require("menu_sounds").menuMusic()

local title = widgets.label(T("choice.title"), "Gui/Title", width / 2, 40, width / 2, 70)
gui.setTextGradient(title, 0xFFFFE9A8, 0xFFE08A2C)

local columnWidth, buttonWidth, buttonHeight = 460, 380, 58
for column, restaurant in ipairs(levels.restaurants) do
    local centre = width / 2 + (column - 1.5) * columnWidth
    local name = widgets.label(T("restaurant." .. restaurant .. ".title"), "Gui/Text", centre, 150, columnWidth / 2, 30)
    gui.setTextColor(name, 0xFFF2D9B0)
    local row = 0
    for index, entry in ipairs(levels.series) do
        if entry.restaurant == restaurant then
            local y = 210 + row * (buttonHeight + 30)
            local data = levels.load(index)
            local caption = entry.number .. ". " .. T(data.title)
            local x = centre - buttonWidth / 2
            if levels.open(index) then
                widgets.button(caption, x, y, buttonWidth, buttonHeight, function()
                    levels.choose(index)
                    gui.loadLayer("level", 0, 0)
                end)
                local board = {client.getLevelScore(entry.restaurant, entry.number)}
                local stars = board[3] or 0
                for s = 1, 3 do widgets.uiIcon(s <= stars and 3 or 2, x + 28 + (s - 1) * 26, y + buttonHeight + 1, 24) end
            else
                local face = gui.createPanel("Gui/Button")
                gui.setPanelRect(face, x, y, buttonWidth, buttonHeight)
                local label = widgets.label(caption, "Gui/Text", buttonWidth / 2, (buttonHeight - 26) / 2,
                                            buttonWidth / 2, 26, face)
                gui.setTextColor(label, 0xFF5A3A22)
                widgets.uiIcon(4, buttonWidth - 50, (buttonHeight - 36) / 2, 36, face)
            end
            row = row + 1
        end
    end
end

local status = widgets.label(T("choice.unlock"), "Gui/Small", width / 2, height - 130, width * 0.45, 24)
gui.setTextColor(status, 0xFFF2D9B0)
widgets.button(T("dialog.back"), (width - 260) / 2, height - 96, 260, 58, function()
    gui.loadLayer("startScreen", 0, 0)
end)
widgets.trackMouse()

gui.attachHandler(-1, gui.EVENT_TYPE_KEY_PRESS, function(_, character, key)
    if key == 27 then gui.loadLayer("startScreen", 0, 0) end
end)

