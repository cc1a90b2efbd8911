-- Asks for the player's name for a new game in a save slot; ends with "name <slot> <name>".
-- The name is typed on the keyboard: Backspace removes the last letter, Enter confirms.
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local typing = require("text_entry")
local T = widgets.text

local slot = tonumber(extras.take("nameSlot")) or 0
local boxWidth, boxHeight = 600, 340
local box = widgets.dialog("name.title", "name.text", boxWidth, boxHeight)
core.trace("captions", "nameEntry: " .. T("name.title") .. " / " .. T("name.text"))

local field = gui.createBorderPanel("Gui/Shade", "Gui/DialogFrame", box)
gui.setBorderPanelRect(field, 60, 140, boxWidth - 120, 56)
local shown = widgets.label("", "Gui/Text", (boxWidth - 120) / 2, 14, (boxWidth - 120) / 2, 30, field)
local hint = widgets.label("", "Gui/Small", 32, 206, boxWidth - 64, 24, box, -1)
gui.setTextColor(hint, 0xFFFFD0A0)

local entry = typing.new(require("progress").MAX_NAME, function(text)
    gui.setTextCaption(shown, text .. "_")
    -- "Type a name first" is stale once there is one.
    if hint and text:match("%S") then gui.setTextCaption(hint, "") end
end)

local function confirm()
    local name = entry:text():match("^%s*(.-)%s*$")
    if name == "" then
        extras.caption("nameEntry", hint, T("name.empty"))
        return
    end
    gui.endDialog(1, "name " .. slot .. " " .. name)
end
local function cancel() gui.endDialog(0, "") end
entry:listen(confirm, cancel)

local buttonWidth = 200
widgets.button(T("dialog.ok"), boxWidth / 2 - buttonWidth - 12, boxHeight - 88, buttonWidth, 56, confirm, box)
widgets.button(T("dialog.cancel"), boxWidth / 2 + 12, boxHeight - 88, buttonWidth, 56, cancel, box)
