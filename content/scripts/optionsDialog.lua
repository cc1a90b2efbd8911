-- Options: master, music and effect volume (a sample plays while a slider is dragged; the audio
-- library keeps the volumes in the preferences), full screen now and at the next start, and the
-- language, switched at once (the screen below and this dialog load again in it) and kept in
-- "language.dat" for the next start. Opened from a level's pause, the language stays as it is
-- (loading the level again would start the evening anew).
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local sounds = require("menu_sounds")
local T = widgets.text
local SCREEN = "options"

local languages = core.getLanguages()
local boxWidth, boxHeight = 720, 600
-- The dialog's frame without a message text, which would lie over the controls and take their clicks.
local shade = gui.createPanel("Gui/Shade")
gui.setPanelRect(shade, 0, 0, 1, 1, false)
local box = widgets.frame(boxWidth, boxHeight, shade)
extras.caption(SCREEN, widgets.label("", "Gui/Text", boxWidth / 2, 28, boxWidth / 2, 30, box), T("options.title"))
widgets.trackMouse()

local function label(key, y)
    local id = widgets.label("", "Gui/Text", 40, y, 250, 30, box, -1)
    extras.caption(SCREEN, id, T(key))
    return id
end

-- Sliders ---------------------------------------------------------------------------------------
local trackLeft, trackWidth, knobWidth = 300, 280, 28
local sliders = {}
local dragging = nil
local lastSample = -1

local function showSlider(slider)
    local v = slider.get()
    gui.setPanelRect(slider.knob, trackLeft + v * trackWidth - knobWidth / 2, slider.y - 12, knobWidth, 44)
    extras.caption(SCREEN, slider.value, math.floor(v * 100 + 0.5) .. " %")
end

local function dragTo(slider, x)
    local left = (gui.screenWidth - boxWidth) / 2 + trackLeft
    local v = math.max(0, math.min(1, (x - left) / trackWidth))
    slider.set(v)
    showSlider(slider)
    -- A sample at most every quarter second, so the new volume can be heard.
    local now = core.getTime()
    if now - lastSample > 0.25 then
        lastSample = now
        if slider.sample then slider.sample() end
    end
end

local function slider(key, y, get, set, sample)
    label(key, y)
    local s = {y = y, get = get, set = set, sample = sample}
    s.track = gui.createPanel("Gui/Shade", box)
    gui.setPanelRect(s.track, trackLeft - knobWidth / 2, y + 2, trackWidth + knobWidth, 16)
    s.knob = gui.createPanel("Gui/ButtonHover", box)
    s.value = widgets.label("", "Gui/Text", trackLeft + trackWidth + 30, y, 100, 30, box, -1)
    sliders[#sliders + 1] = s
    showSlider(s)
    return s
end

slider("options.master", 110, audio.getMasterVolume, audio.setMasterVolume, sounds.click)
slider("options.music", 180, audio.getMusicVolume, audio.setMusicVolume, sounds.menuMusic)
slider("options.sound", 250, audio.getEffectVolume, audio.setEffectVolume, sounds.click)

-- A slider is grabbed where the left button goes down over its track or knob (the dialog's own
-- elements lie over them, so the pointer is compared with the rows here); the drag follows the
-- pointer each frame until the button is let go.
local boxLeft, boxTop = (gui.screenWidth - boxWidth) / 2, (gui.screenHeight - boxHeight) / 2
local function sliderAt(x, y)
    for _, s in ipairs(sliders) do
        if x >= boxLeft + trackLeft - knobWidth and x <= boxLeft + trackLeft + trackWidth + knobWidth and
           y >= boxTop + s.y - 14 and y <= boxTop + s.y + 34 then
            return s
        end
    end
end
local function letGo()
    if not dragging then return end
    core.trace("options", "options: volumes " .. audio.getMasterVolume() .. " " .. audio.getMusicVolume() ..
               " " .. audio.getEffectVolume())
    dragging = nil
end
widgets.onLayerClick = function(x, y, buttonsNow, buttonsBefore)
    local now, before = core.bitTest(buttonsNow, 0), core.bitTest(buttonsBefore, 0)
    if now and not before then
        dragging = sliderAt(x, y)
        if dragging then dragTo(dragging, x) end
    elseif before and not now and dragging then
        dragTo(dragging, x)
        letGo()
    end
end
gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()
    if not dragging then return end
    local x, y, buttons = gui.getMousePos()
    if core.bitTest(buttons, 0) then dragTo(dragging, x) else letGo() end
end)

-- Full screen -----------------------------------------------------------------------------------
label("options.fullscreen", 330)
local fullScreen = preferences.readPref("graphics.fullScreen") == true
local toggle
toggle = widgets.button("", 300, 318, 200, 56, function()
    fullScreen = not fullScreen
    preferences.writePref("graphics.fullScreen", fullScreen)
    gui.setFullScreen(fullScreen and 1 or 0)
    extras.caption(SCREEN, toggle.caption, T(fullScreen and "options.on" or "options.off"))
end, box)
extras.caption(SCREEN, toggle.caption, T(fullScreen and "options.on" or "options.off"))

-- Language --------------------------------------------------------------------------------------
label("options.language", 410)
local current = core.getLanguage()
if extras.take("optionsInLevel") == true then
    languages = {}
    local note = widgets.label("", "Gui/Small", 300, 414, 380, 26, box, -1)
    extras.caption(SCREEN, note, T("options.language.menu"))
end
for index, code in ipairs(languages) do
    local name = T("language." .. code)
    if code == current then name = "> " .. name .. " <" end
    local button = widgets.button("", 300 + (index - 1) * 200, 398, 190, 56, function()
        if code == current then return end
        if not core.setLanguage(code) then return end
        core.saveUserFile("language.dat", code, true)
        core.trace("options", "options: language " .. code)
        -- Everything shown is built again in the new language.
        gui.loadLayer(extras.take("optionsReturn"), 0, 0)
        gui.loadLayer("optionsDialog", -1, 0)
    end, box)
    extras.caption(SCREEN, button.caption, name)
end

local function close() gui.endDialog(0, "") end
widgets.button(T("dialog.close"), (boxWidth - 260) / 2, boxHeight - 90, 260, 60, close, box)
widgets.onEscape(close)
