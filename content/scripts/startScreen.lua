-- The start screen: backdrop, title and the main menu. Its dialogs run on the dialog screen.
local widgets = require("menu_widgets")
local T = widgets.text

local width, height = gui.screenWidth, gui.screenHeight

gui.setBackground("Gui/Backdrop")

local title = widgets.label(T("game.title"), "Gui/Title", width / 2, height * 0.12, width / 2, 70)
gui.setTextGradient(title, 0xFFFFE9A8, 0xFFE08A2C)
local subtitle = widgets.label(T("start.subtitle"), "Gui/Text", width / 2, height * 0.12 + 84, width / 2, 30)
gui.setTextColor(subtitle, 0xFFF2D9B0)

local buttonWidth, buttonHeight, gap = 320, 64, 22
local top = height * 0.42
local function place(index) return (width - buttonWidth) / 2, top + index * (buttonHeight + gap) end

local status = widgets.label("", "Gui/Small", width / 2, height - 48, width / 2, 24)
gui.setTextColor(status, 0xFFF2D9B0)

local menu = {
    {"start.play", function()
        -- The game's own screens hook in through this event.
        core.sendEvent(core.EVENT_TYPE_GENERIC_EVENT, "start.play")
        gui.setTextCaption(status, T("start.play"))
    end},
    {"start.language", function() gui.startDialog("languageDialog") end},
    {"start.quit", function() gui.startDialog("quitDialog") end},
}
for index, entry in ipairs(menu) do
    local x, y = place(index - 1)
    widgets.button(T(entry[1]), x, y, buttonWidth, buttonHeight, entry[2])
end
widgets.trackMouse()

gui.attachHandler(-1, gui.EVENT_TYPE_END_DIALOG, function(id, result, text)
    core.log("start screen: dialog ended with " .. result .. " " .. text)
    if text ~= "" and text ~= "no" then gui.setTextCaption(status, T("dialog.language.text")) end
end)
