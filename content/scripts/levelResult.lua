-- The end of a level: the score as the player can add it up (service, bonus, penalties against the
-- target), the stars and the cash earned; a lost level says why. Ends with "next", "retry",
-- "menu" or, for a won last evening of a restaurant, "ending" (the level layer does it); under the
-- autoplay it ends by itself with "quit".
-- The outcome goes into the save slot at once (cash, the level's best score, the next level as the
-- slot's current one when won), and a won level enters the restaurant's total in the high scores.
local widgets = require("menu_widgets")
local levels = require("levels")
local progress = require("progress")
local scores = require("high_scores")
local T = widgets.text

local index = levels.current()
local config = levels.load(index)
local code = tonumber(preferences.readPref("level._endCode")) or client.LEVEL_END_CODE_TIME_UP
local score, service, tip, streak, pattern, match, penalty = client.getScores()
local function round(value) return math.floor((value or 0) + 0.5) end
score = round(score)
local bonus = round((tip or 0) + (streak or 0) + (pattern or 0) + (match or 0))
-- The bonus in the words of the pop-ups that earned it, the parts there were.
local bonusParts = {}
for _, part in ipairs({{"points.tip", tip}, {"points.streak", streak}, {"points.match", match},
                       {"points.bonus", pattern}}) do
    if round(part[2]) > 0 then bonusParts[#bonusParts + 1] = T(part[1]) .. " +" .. round(part[2]) end
end
local won = score >= config.targetScore and code ~= client.LEVEL_END_CODE_TOO_MANY_CUSTOMERS_LEFT_PISSED and
            code ~= client.LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE
local stars = won and levels.stars(score, config.targetScore) or 0
local cash = won and math.floor(score / 10) or 0

-- Why the evening ended as it did.
local reason
if code == client.LEVEL_END_CODE_TOO_MANY_CUSTOMERS_LEFT_PISSED then
    reason = "result.lost.lives"
elseif not won and code == client.LEVEL_END_CODE_TIME_UP then
    reason = "result.lost.time"
elseif not won then
    reason = "result.lost.score"
elseif code == client.LEVEL_END_CODE_TIME_UP then
    reason = "result.won.time"
else
    reason = "result.won.all"
end

local autoplayed = preferences.readPref("level._autoplay") == true
if won then
    client.setCash(client.getCash() + cash)
    local old = client.getLevelScore(config.restaurant, config.number)
    if not old or old < score then
        client.setLevelScore(config.restaurant, config.number, score, config.targetScore, stars, round(service), bonus,
                             round(penalty))
    end
    local following = levels.series[index + 1]
    if following then client.setCurrentLevel(following.restaurant, following.number) end
end
-- What the level ended with is the state a restart goes back to (the level restores it), and the
-- slot's. The computer's play never goes into a player's slot.
client.saveGameState()
if not autoplayed and progress.saveCurrent() then
    core.trace("progress", "progress: level " .. config.restaurant .. "-" .. config.number .. " ended, slot " ..
               progress.currentSlot() .. " saved with cash " .. client.getCash())
end
if won and not autoplayed and progress.currentSlot() then
    scores.record(config.restaurant, scores.restaurantTotal(config.restaurant))
end

local boxWidth, boxHeight = 700, 556
local box = widgets.dialog(won and "result.title.won" or "result.title.lost", reason, boxWidth, boxHeight)

-- The sum, one line each, numbers right-aligned in their own column.
-- Penalties may take the sum below zero; the score shown stops at 0.
local rows = {
    {T("result.service"), "+" .. round(service)},
    {T("result.bonus.total"), "+" .. bonus},
    {T("result.penalty"), round(penalty) > 0 and "-" .. round(penalty) or "0"},
    {T("hud.score"), tostring(math.max(0, score))},
    {T("hud.goal"), tostring(config.targetScore)},
    {T("hud.cash"), "+" .. cash},
}
for i, row in ipairs(rows) do
    local y = 150 + (i - 1) * 34 + (i > 2 and 30 or 0)
    local name = widgets.label(row[1], "Gui/Small", 170, y, 300, 26, box, -1)
    local value = widgets.label(row[2], "Gui/Small", boxWidth - 170, y, 160, 26, box, 1)
    local colour = (i == 4) and (won and 0xFF90FF90 or 0xFFFF8070) or 0xFFE8DCC8
    gui.setTextColor(name, colour)
    gui.setTextColor(value, colour)
end

local parts = widgets.label(#bonusParts > 0 and table.concat(bonusParts, "   ") or "", "Gui/Small", 190, 212,
                            boxWidth - 360, 24, box, -1)
gui.setTextColor(parts, 0xFF9FE09F)
for s = 1, 3 do widgets.uiIcon(s <= stars and 3 or 2, boxWidth / 2 - 112 + (s - 1) * 80, 392, 64, box) end

local buttons = {}
-- A won last evening of a restaurant goes on to the restaurant's ending (the level opens it).
local following = levels.series[index + 1]
local lastOfRestaurant = not following or following.restaurant ~= config.restaurant
if won and lastOfRestaurant and not autoplayed then
    buttons[#buttons + 1] = {"result.ending", "ending"}
elseif won and following then
    buttons[#buttons + 1] = {"level.next", "next"}
end
buttons[#buttons + 1] = {"level.retry", "retry"}
buttons[#buttons + 1] = {"level.result.menu", "menu"}
local buttonWidth, gap = 212, 12
local left = (boxWidth - #buttons * buttonWidth - (#buttons - 1) * gap) / 2
for i, b in ipairs(buttons) do
    widgets.button(T(b[1]), left + (i - 1) * (buttonWidth + gap), boxHeight - 84, buttonWidth, 56, function()
        gui.endDialog(won and 1 or 0, b[2])
    end, box)
end
core.log("level result: score " .. score .. " of " .. config.targetScore .. (won and " won" or " lost") ..
         ", " .. stars .. " stars, cash " .. cash .. ", " .. reason)

local shots = levels.shotFolder()
if shots ~= "" then core.requestScreenshot(shots .. "/result.png") end

if preferences.readPref("level._autoplay") == true then
    local shown, done = 0, false
    gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function(_, time, delta)
        shown = shown + delta
        if shown > 1.0 and not done then
            done = true
            gui.endDialog(won and 1 or 0, "quit")
        end
    end)
end
