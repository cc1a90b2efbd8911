-- Asks before a save slot is deleted; ends with "delete <slot>" on Yes.
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local T = widgets.text

local slot = tonumber(extras.take("deleteSlot")) or 0
local boxWidth, boxHeight = 560, 300
local box = widgets.dialog("slots.delete.title", "slots.delete.text", boxWidth, boxHeight)
core.trace("captions", "slotDelete: " .. T("slots.delete.title") .. " / " .. T("slots.delete.text"))

local buttonWidth = 200
widgets.button(T("dialog.yes"), boxWidth / 2 - buttonWidth - 12, boxHeight - 88, buttonWidth, 56, function()
    gui.endDialog(1, "delete " .. slot)
end, box)
local function no() gui.endDialog(0, "") end
widgets.button(T("dialog.no"), boxWidth / 2 + 12, boxHeight - 88, buttonWidth, 56, no, box)
widgets.onEscape(no)
