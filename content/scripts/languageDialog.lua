-- Lets the player pick the language: used at once (the start screen switches to it when the
-- dialog ends with its code) and kept in "language.dat" for the next start.
local widgets = require("menu_widgets")
local T = widgets.text

local languages = core.getLanguages()
local boxWidth, boxHeight = 520, 250 + 70 * #languages
local box = widgets.dialog("dialog.language.title", "dialog.language.text", boxWidth, boxHeight)

local buttonWidth = 260
for index, code in ipairs(languages) do
    local y = 150 + (index - 1) * 70
    widgets.button(T("language." .. code), (boxWidth - buttonWidth) / 2, y, buttonWidth, 56, function()
        core.saveUserFile("language.dat", code, true)
        gui.endDialog(1, code)
    end, box)
end
local function back() gui.endDialog(0, "") end
widgets.button(T("dialog.back"), (boxWidth - buttonWidth) / 2, boxHeight - 80, buttonWidth, 56, back, box)
widgets.onEscape(back)
