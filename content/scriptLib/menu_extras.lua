-- Small helpers of the menu layers beside menu_widgets: captions that are traced (the trace
-- channel "captions" shows every text a screen puts up, so a run can be checked for untranslated
-- or missing texts) and hand-over values between layers, which share no Lua values.
local extras = {}

-- Sets a text element's caption and traces it as "<screen>: <text>".
function extras.caption(screen, id, text)
    gui.setTextCaption(id, text)
    core.trace("captions", screen .. ": " .. text)
end

-- Moves a text element. Setting the rectangle drops the space width, so it is given again.
function extras.rect(id, x, y, width, height)
    gui.setTextRect(id, x, y, width, height)
    local _, charHeight = gui.getTextFont(id)
    gui.setTextSpaceWidth(id, charHeight / 3)
end

-- A translated text with "%1", "%2", … replaced by the arguments.
function extras.format(key, ...)
    local text = require("menu_widgets").text(key)
    local args = {...}
    return (text:gsub("%%(%d)", function(n) return tostring(args[tonumber(n)] or "") end))
end

-- Values handed from one layer to the next (a dialog, the screen that follows). They live in the
-- preferences under "_menu", which is never saved.
function extras.hand(key, value) preferences.writePref("_menu." .. key, value) end
-- Always hand a value before a layer takes it: reading a missing key logs an error.
function extras.take(key) return preferences.readPref("_menu." .. key) end

return extras
