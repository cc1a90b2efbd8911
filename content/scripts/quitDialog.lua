-- Asks whether to quit; Yes ends the program, No goes back to the screens below.
local widgets = require("menu_widgets")
local T = widgets.text

local boxWidth, boxHeight = 520, 300
local box = widgets.dialog("dialog.quit.title", "dialog.quit.text", boxWidth, boxHeight)

local buttonWidth = 180
widgets.button(T("dialog.yes"), boxWidth / 2 - buttonWidth - 12, boxHeight - 88, buttonWidth, 56, function()
    gui.endDialog(1, "yes")
    core.exitFramework()
end, box)
widgets.button(T("dialog.no"), boxWidth / 2 + 12, boxHeight - 88, buttonWidth, 56, function()
    gui.endDialog(0, "no")
end, box)
