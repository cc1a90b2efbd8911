-- The end of a restaurant, shown once its last evening is won: every evening's best score and
-- stars, the restaurant's total (as the high scores count it) and what comes next: the first
-- evening not yet won in the other restaurants, or, with every evening won, a farewell. The
-- restaurant is handed over as "_menu.endRestaurant".
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local levels = require("levels")
local scores = require("high_scores")
local T = widgets.text
local SCREEN = "ending"

local width, height = gui.screenWidth, gui.screenHeight
gui.setBackground("Gui/Backdrop")
require("menu_sounds").menuMusic()

local restaurant = tonumber(extras.take("endRestaurant")) or 0
if restaurant < 1 then restaurant = select(1, client.getCurrentLevel()) or 1 end
local name = T("restaurant." .. restaurant .. ".title")

local title = widgets.label("", "Gui/Title", width / 2, 40, width / 2, 70)
gui.setTextGradient(title, 0xFFFFE9A8, 0xFFE08A2C)
extras.caption(SCREEN, title, T("ending.title"))
local heading = widgets.label("", "Gui/Text", width / 2, 130, width / 2, 30)
gui.setTextColor(heading, 0xFFF2D9B0)
extras.caption(SCREEN, heading, extras.format("ending.done", name))

-- The evenings, one line each: number and name, best score, stars.
local boxWidth, boxHeight = 640, 320
local box = widgets.frame(boxWidth, boxHeight)
gui.setBorderPanelRect(box, (width - boxWidth) / 2, 180, boxWidth, boxHeight)
local stars, evenings = 0, 0
local row = 0
for index, entry in ipairs(levels.series) do
    if entry.restaurant == restaurant then
        local y = 30 + row * 52
        local best, _, got = client.getLevelScore(entry.restaurant, entry.number)
        local label = widgets.label("", "Gui/Small", 40, y + 8, 330, 24, box, -1)
        gui.setTextColor(label, 0xFFE8DCC8)
        extras.caption(SCREEN, label, entry.number .. ". " .. T(levels.load(index).title))
        local points = widgets.label("", "Gui/Small", 470, y + 8, 110, 24, box, 1)
        gui.setTextColor(points, 0xFFE8DCC8)
        extras.caption(SCREEN, points, tostring(math.floor((best or 0) + 0.5)))
        for s = 1, 3 do widgets.uiIcon(s <= (got or 0) and 3 or 2, 480 + (s - 1) * 36, y, 36, box) end
        stars, evenings, row = stars + (got or 0), evenings + 1, row + 1
    end
end
local total = widgets.label("", "Gui/Text", 40, 30 + row * 52 + 14, 560, 30, box, -1)
gui.setTextColor(total, 0xFF90FF90)
extras.caption(SCREEN, total, extras.format("ending.total", scores.restaurantTotal(restaurant), stars, evenings * 3))

-- What comes next: the first evening not won yet, looking at the restaurants after this one first.
local nextIndex
for step = 1, #levels.restaurants do
    local other = levels.restaurants[(restaurant - 1 + step) % #levels.restaurants + 1]
    for index, entry in ipairs(levels.series) do
        if not nextIndex and entry.restaurant == other and levels.open(index) and not levels.won(index) then
            nextIndex = index
        end
    end
end
local outlook = widgets.label("", "Gui/Text", width / 2, 536, (width - 160) / 2, 60)
gui.setTextColor(outlook, 0xFFFFD0A0)
local outlookText
if nextIndex then
    local entry = levels.series[nextIndex]
    outlookText = extras.format("ending.next", T("restaurant." .. entry.restaurant .. ".title"), entry.number,
                                T(levels.load(nextIndex).title))
else
    outlookText = T("ending.all")
end
extras.caption(SCREEN, outlook, gui.formatText(outlook, outlookText, width - 160))

local function toMap() gui.loadLayer("levelChoice", 0, 0) end
local buttonWidth, gap = 300, 24
if nextIndex then
    widgets.button(T("level.next"), width / 2 - buttonWidth - gap / 2, height - 110, buttonWidth, 64, function()
        levels.choose(nextIndex)
        gui.loadLayer("level", 0, 0)
    end)
    widgets.button(T("ending.map"), width / 2 + gap / 2, height - 110, buttonWidth, 64, toMap)
else
    widgets.button(T("ending.map"), (width - buttonWidth) / 2, height - 110, buttonWidth, 64, toMap)
end
widgets.onEscape(toMap)
widgets.trackMouse()
core.log("ending: restaurant " .. restaurant .. ", total " .. scores.restaurantTotal(restaurant) .. ", stars " ..
         stars .. ", next " .. (nextIndex and (levels.series[nextIndex].restaurant .. "-" ..
         levels.series[nextIndex].number) or "none"))

local shots = levels.shotFolder()
if shots ~= "" then core.requestScreenshot(shots .. "/ending.png") end
