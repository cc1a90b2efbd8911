-- The demo level's result: whether the evening reached its goal, the score and its parts. The
-- dialog ends with "retry" (play the evening again) or "menu" (back to the start screen); the
-- level layer does either.
local widgets = require("menu_widgets")
local config = require("level_config")
local T = widgets.text

local score, service, tip, streak, pattern, match, penalty = client.getScores()
score = math.floor((score or 0) + 0.5)
local won = score >= config.targetScore

local boxWidth, boxHeight = 560, 380
local box = widgets.dialog("level.result.title", won and "level.won" or "level.lost", boxWidth, boxHeight)

local lines = {}
if (client.getGameTimeLeft() or 0) <= 0 then lines[#lines + 1] = T("level.result.timeup") end
lines[#lines + 1] = T("hud.score") .. ": " .. score .. "   " .. T("hud.goal") .. ": " .. config.targetScore
lines[#lines + 1] = T("level.result.tips") .. ": " .. math.floor((tip or 0) + (streak or 0) + (match or 0) + 0.5) ..
                    "   " .. T("level.result.penalty") .. ": " .. math.floor((penalty or 0) + 0.5)
for i, text in ipairs(lines) do
    local label = widgets.label(text, "Gui/Small", boxWidth / 2, 128 + (i - 1) * 34, boxWidth / 2, 26, box)
    gui.setTextColor(label, i == 2 and 0xFFFFE9A8 or 0xFFE8DCC8)
end

local buttonWidth, gap = 240, 24
local left = (boxWidth - 2 * buttonWidth - gap) / 2
widgets.button(T("level.retry"), left, boxHeight - 88, buttonWidth, 56, function()
    gui.endDialog(won and 1 or 0, "retry")
end, box)
widgets.button(T("level.result.menu"), left + buttonWidth + gap, boxHeight - 88, buttonWidth, 56, function()
    gui.endDialog(won and 1 or 0, "menu")
end, box)
core.log("level result: score " .. score .. (won and " won" or " lost"))
