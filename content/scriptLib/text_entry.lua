-- A line of text typed on the keyboard, for a layer:
--   local entry = require("text_entry").new(16, function(text) ... end)   -- shows the text
--   entry:listen(function() ... end, function() ... end)                 -- Enter, Escape pressed
-- Backspace removes the last character (a whole UTF-8 sequence), the length limit counts
-- characters. Typed text arrives as UTF-8 through gui.EVENT_TYPE_TEXT_INPUT; only characters the
-- menu fonts draw (printable Latin-1) are taken.
local entry = {}
entry.__index = entry

local function length(text)
    local _, count = text:gsub("[^\128-\191]", "")
    return count
end

-- Whether a UTF-8 character can be shown: printable ASCII, or Latin-1 letters and signs.
local function drawable(char)
    local b1, b2 = char:byte(1, 2)
    if #char == 1 then return b1 >= 32 and b1 < 127 end
    if #char ~= 2 then return false end
    local code = (b1 - 0xC0) * 64 + (b2 - 0x80)
    return code >= 0xA1 and code <= 0xFF
end

function entry.new(limit, show)
    local self = setmetatable({value = "", limit = limit, show = show}, entry)
    show("")
    gui.attachHandler(-1, gui.EVENT_TYPE_TEXT_INPUT, function(id, text) self:type(text) end)
    gui.attachHandler(-1, gui.EVENT_TYPE_KEY_PRESS, function(id, char, key)
        if key == 8 then self:backspace()
        elseif key == 13 and self.onEnter then self.onEnter()
        elseif key == 27 and self.onEscape then self.onEscape() end
    end)
    return self
end

function entry:listen(onEnter, onEscape) self.onEnter, self.onEscape = onEnter, onEscape end
function entry:text() return self.value end

-- Adds the typed characters that fit and can be drawn.
function entry:type(text)
    for char in text:gmatch("[%z\1-\127\194-\244][\128-\191]*") do
        if length(self.value) >= self.limit then break end
        if drawable(char) then self.value = self.value .. char end
    end
    self.show(self.value)
end

function entry:backspace()
    self.value = self.value:gsub("[%z\1-\127\194-\244][\128-\191]*$", "")
    self.show(self.value)
end

return entry
