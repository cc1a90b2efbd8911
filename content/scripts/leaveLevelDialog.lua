-- Asked before a level is left for the menu: says what is lost and what is kept.
local widgets = require("menu_widgets")
local T = widgets.text

local boxWidth, boxHeight = 560, 320
local box = widgets.dialog("leave.title", "leave.text", boxWidth, boxHeight)

local buttonWidth = 200
widgets.button(T("dialog.yes"), boxWidth / 2 - buttonWidth - 12, boxHeight - 88, buttonWidth, 56, function()
    gui.endDialog(1, "yes")
end, box)
widgets.button(T("dialog.no"), boxWidth / 2 + 12, boxHeight - 88, buttonWidth, 56, function()
    gui.endDialog(0, "no")
end, box)

gui.attachHandler(-1, gui.EVENT_TYPE_KEY_PRESS, function(_, character, key)
    if key == 27 then gui.endDialog(0, "no") end
end)
