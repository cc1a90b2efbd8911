-- The best three scores of each restaurant with the players' names. A restaurant's score is the
-- total of a player's best scores of its evenings (entered when a won evening raises it).
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local scores = require("high_scores")
local T = widgets.text
local SCREEN = "scores"
local RESTAURANTS = 2

local width, height = gui.screenWidth, gui.screenHeight
gui.setBackground("Gui/Backdrop")
require("menu_sounds").menuMusic()

local title = widgets.label("", "Gui/Title", width / 2, 60, width / 2, 70)
gui.setTextGradient(title, 0xFFFFE9A8, 0xFFE08A2C)
extras.caption(SCREEN, title, T("scores.title"))

-- The text, with letters taken off its end (and ".." put there) until it fits maxWidth on one
-- line of the element's font: a name of wide letters would run into the points beside it.
local function fitted(id, text, maxWidth)
    local function fits(t) return not gui.formatText(id, t, maxWidth):find("\n") end
    if fits(text) then return text end
    local cut = text
    repeat cut = cut:gsub("[%z\1-\127\194-\244][\128-\191]*$", "") until cut == "" or fits(cut .. "..")
    return cut .. ".."
end

scores.load()
local columnWidth = 470
for world = 1, RESTAURANTS do
    local x = (width - RESTAURANTS * columnWidth) / 2 + (world - 1) * columnWidth
    local box = widgets.frame(columnWidth - 30, 300)
    gui.setBorderPanelRect(box, x + 15, 200, columnWidth - 30, 300)
    local heading = widgets.label("", "Gui/Text", (columnWidth - 30) / 2, 24, (columnWidth - 30) / 2, 30, box)
    extras.caption(SCREEN, heading, T("restaurant." .. world .. ".title"))
    local list = scores.list(world)
    if #list == 0 then
        local none = widgets.label("", "Gui/Small", (columnWidth - 30) / 2, 130, (columnWidth - 30) / 2, 24, box)
        gui.setTextColor(none, 0xFFE8DCC8)
        extras.caption(SCREEN, none, T("scores.empty"))
    end
    for place, entry in ipairs(list) do
        local y = 80 + (place - 1) * 60
        local name = widgets.label("", "Gui/Text", 30, y, 250, 30, box, -1)
        -- A right-aligned text ends at the left edge of its box.
        local points = widgets.label("", "Gui/Text", columnWidth - 60, y, 100, 30, box, 1)
        extras.caption(SCREEN, name, fitted(name, place .. ". " .. entry.name, 280))
        extras.caption(SCREEN, points, tostring(entry.score))
    end
end

local function back() gui.loadLayer("startScreen", 0, 0) end
widgets.button(T("dialog.back"), (width - 320) / 2, height - 130, 320, 64, back)
widgets.onEscape(back)
widgets.trackMouse()
