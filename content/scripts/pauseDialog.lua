-- The pause: the level stands still behind it. Ends with "resume", "restart", "options" (the level
-- opens the options and comes back here) or "menu" (the level asks before it leaves); Escape
-- resumes. The sound button toggles music and sounds at once.
local widgets = require("menu_widgets")
local T = widgets.text

local boxWidth, boxHeight = 460, 528
local box = widgets.dialog("pause.title", "pause.text", boxWidth, boxHeight)

local buttonWidth, buttonHeight, gap = 320, 54, 14
local x = (boxWidth - buttonWidth) / 2
local top = 130
local function soundCaption()
    local on = (audio.getMusicVolume() or 0) > 0 or (audio.getEffectVolume() or 0) > 0
    return T("pause.sound") .. ": " .. T(on and "options.on" or "options.off")
end
local soundButton
local entries = {
    {T("pause.resume"), function() gui.endDialog(1, "resume") end},
    {T("pause.restart"), function() gui.endDialog(1, "restart") end},
    {soundCaption(), function()
        -- Sound on or off: music and effects together. The volume setters keep what they set in
        -- the preferences, so the volumes before "off" are kept aside (in entries never saved) for
        -- "on"; after a restart "on" gives the usual volumes.
        local on = (audio.getMusicVolume() or 0) > 0 or (audio.getEffectVolume() or 0) > 0
        local music, effects = 0, 0
        if on then
            preferences.writePref("audio._musicBeforeOff", audio.getMusicVolume())
            preferences.writePref("audio._effectsBeforeOff", audio.getEffectVolume())
        else
            music = tonumber(preferences.readPref("audio._musicBeforeOff")) or 0
            effects = tonumber(preferences.readPref("audio._effectsBeforeOff")) or 0
            if music <= 0 and effects <= 0 then music, effects = 0.8, 1.0 end
        end
        audio.setMusicVolume(music)
        audio.setEffectVolume(effects)
        gui.setTextCaption(soundButton.caption, soundCaption())
    end},
    {T("options.title"), function() gui.endDialog(1, "options") end},
    {T("pause.menu"), function() gui.endDialog(0, "menu") end},
}
for i, entry in ipairs(entries) do
    local button = widgets.button(entry[1], x, top + (i - 1) * (buttonHeight + gap), buttonWidth, buttonHeight, entry[2], box)
    if i == 3 then soundButton = button end
end

gui.attachHandler(-1, gui.EVENT_TYPE_KEY_PRESS, function(_, character, key)
    if key == 27 then gui.endDialog(1, "resume") end
end)
