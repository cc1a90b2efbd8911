-- What people in the restaurant say, in speech bubbles over their heads, and the short notes that
-- answer a click the level refused, beside the pointer. The level asks the places floating points
-- may take (speech:clearOf) so that they never cover a bubble.
--
--   local talk = require("speech").new({sprite = newSprite, z = Z_SPEECH})
--   talk:say(text, x, y, seconds [, follow])   -- a bubble whose tail points at (x, y), the speaker's
--                                   -- head; follow() gives that point anew each frame for one who moves
--   talk:hush(bubble)               -- ends a bubble say gave
--   talk:note(text, x, y)           -- a refusal's reason near the pointer at (x, y)
--   talk:clearOf(x, y, w, h)        -- a y for a box of w x h at x that covers no bubble
--   talk:update(now)                -- every frame, with the level's clock
local widgets = require("menu_widgets")

local speech = {}
speech.__index = speech

-- The bubble picture: a cell of the items sheet, 192 x 64 with the tail's tip at (96, 64).
local BUBBLE = {x = 64, y = 256, w = 192, h = 64, tipX = 96, tipY = 64, body = 50}
local BUBBLE_SCALE = 1.3
speech.WIDTH = BUBBLE.w * BUBBLE_SCALE
local TEXT_WIDTH = 200
local NOTE_WIDTH, NOTE_HEIGHT = 340, 38
local NOTE_TIME = 1.8

local function trace(text) core.trace("speech", "speech: " .. text) end

-- context: {sprite = function() giving a new sprite the level deletes with its layer, z = depth}
function speech.new(context)
    return setmetatable({context = context, bubbles = {}, now = 0}, speech)
end

local function newBubble(self)
    local id = self.context.sprite()
    local phase = sprite.addPhase(id, "bubble", 1, sprite.CYCLE)
    sprite.addFrame(id, phase, "Level/Items", BUBBLE.x, BUBBLE.y, BUBBLE.w, BUBBLE.h, BUBBLE.tipX, BUBBLE.tipY)
    sprite.scale(id, BUBBLE_SCALE)
    local label = widgets.label("", "Gui/Small", 0, 0, TEXT_WIDTH, 40)
    gui.setTextColor(label, 0xFF2A2018)
    return {sprite = id, label = label}
end

local function place(b, x, y)
    local w, h = BUBBLE.w * BUBBLE_SCALE, BUBBLE.h * BUBBLE_SCALE
    x = math.max(w / 2 + 4, math.min(gui.screenWidth - w / 2 - 4, x))
    y = math.max(h + 40, y)
    b.rect = {left = x - w / 2, top = y - h, right = x + w / 2, bottom = y}
    sprite.move(b.sprite, x, y, b.z)
    -- The text sits in the body of the bubble, above the tail, in one or two lines.
    local bodyMiddle = y - h + BUBBLE.body * BUBBLE_SCALE / 2
    gui.setTextRect(b.label, x, bodyMiddle - 20, TEXT_WIDTH, 40)
    local _, charHeight = gui.getTextFont(b.label)
    gui.setTextSpaceWidth(b.label, charHeight / 3)
end

-- Shows text in a bubble above (x, y) for seconds; the bubble stays inside the view.
function speech:say(text, x, y, seconds, follow)
    local free
    for _, b in ipairs(self.bubbles) do
        if b.until_ <= self.now then free = b break end
    end
    if not free then
        free = newBubble(self)
        self.bubbles[#self.bubbles + 1] = free
    end
    free.until_, free.follow, free.z = self.now + seconds, follow, self.context.z
    place(free, x, y)
    sprite.show(free.sprite, true)
    gui.setTextCaption(free.label, gui.formatText(free.label, text, TEXT_WIDTH))
    trace(string.format("bubble at %d %d: %s", x, y, text))
    return free
end

-- Ends a bubble say gave before its time.
function speech:hush(bubble)
    if bubble then bubble.until_ = math.min(bubble.until_, self.now) end
end

-- The reason a click was refused, in a small dark box beside the pointer; a new one replaces it.
function speech:note(text, x, y)
    self:dropNote()
    local left = math.max(4, math.min(gui.screenWidth - NOTE_WIDTH - 4, x + 16))
    local top = math.max(40, math.min(gui.screenHeight - NOTE_HEIGHT - 4, y - NOTE_HEIGHT - 10))
    self.noteBox = widgets.frame(NOTE_WIDTH, NOTE_HEIGHT)
    gui.setBorderPanelRect(self.noteBox, left, top, NOTE_WIDTH, NOTE_HEIGHT)
    self.noteText = widgets.label(text, "Gui/Small", NOTE_WIDTH / 2, 7, NOTE_WIDTH - 16, 24, self.noteBox)
    gui.setTextColor(self.noteText, 0xFFFFE0A0)
    self.noteUntil = self.now + NOTE_TIME
    trace(string.format("note at %d %d: %s", x, y, text))
end

function speech:dropNote()
    if not self.noteBox then return end
    gui.deleteText(self.noteText)
    gui.deleteBorderPanel(self.noteBox)
    self.noteBox, self.noteText, self.noteUntil = nil, nil, nil
end

local function overlaps(a, left, top, right, bottom)
    return a.left < right and left < a.right and a.top < bottom and top < a.bottom
end

-- A top y for a box of w x h centred at x, starting at y, that will rise by rise pixels: the
-- same y when it covers no bubble on its way, else just below the lowest bubble in the way.
function speech:clearOf(x, y, w, h, rise)
    rise = rise or 0
    for _ = 1, #self.bubbles do
        local moved = false
        for _, b in ipairs(self.bubbles) do
            if b.until_ > self.now and overlaps(b.rect, x - w / 2, y - rise, x + w / 2, y + h) then
                y = b.rect.bottom + rise + 2
                moved = true
            end
        end
        if not moved then break end
    end
    return y
end

function speech:update(now)
    self.now = now
    for _, b in ipairs(self.bubbles) do
        if b.until_ <= now and b.shown ~= false then
            sprite.show(b.sprite, false)
            gui.setTextCaption(b.label, "")
            b.shown = false
        elseif b.until_ > now then
            b.shown = true
            if b.follow then place(b, b.follow()) end
        end
    end
    if self.noteUntil and self.noteUntil <= now then self:dropNote() end
end

return speech
