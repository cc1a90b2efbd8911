-- Hints at the bottom of the restaurant. A one-time hint explains a rule the first time its
-- situation arises in a save slot and never again there: the names of the hints shown travel in
-- the preference "level._hints" during a run, and progress.lua keeps them with the slot. The
-- evening's own hint (what is new tonight) shows every time the evening starts. One hint is shown
-- at a time; the others wait, and all wait while the tutorial talks. Traced on channel "hints":
--   hints: shown streak
--
--   local board = require("hints").new({blocked = function() ... end, shown = function(name) ... end})
--   board:once(name [, key [, urgent]])   -- the hint "hint.<name>" (or the key given), if the slot
--                           -- has not seen it; an urgent one goes up at once, before the others
--   board:always(key)       -- a hint shown whatever was seen
--   board:update(now)       -- every frame, with the level's clock
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local T = widgets.text

local hints = {}
hints.__index = hints

local KEY = "level._hints"
local BOX = {x = 262, y = 676, width = 560, height = 84}
local SHOW_TIME = 10

-- The names of a list "a,b,c" as a set, and back (sorted, so a save does not change by itself).
function hints.parse(text)
    local set = {}
    for name in tostring(text or ""):gmatch("[%w_]+") do set[name] = true end
    return set
end
function hints.join(set)
    local names = {}
    for name in pairs(set) do names[#names + 1] = name end
    table.sort(names)
    return table.concat(names, ",")
end

-- The hints this slot has seen, and storing them (progress.apply and capture use these).
function hints.seen() return hints.parse(preferences.readPref(KEY)) end
function hints.store(set) preferences.writePref(KEY, hints.join(set)) end

-- context: {blocked(): true while the hints must wait, shown(name): called when a one-time hint
-- has been put up (the level saves the slot)}
function hints.new(context)
    -- What the slot has seen is read once: only this board adds to it during an evening.
    return setmetatable({context = context or {}, waiting = {}, queued = hints.seen(), now = 0, untilAt = nil}, hints)
end

function hints:once(name, key, urgent)
    if self.queued[name] then return false end
    self.queued[name] = true
    local entry = {name = name, key = key or ("hint." .. name)}
    if urgent then
        -- What it interrupts comes back after it.
        if self.current then table.insert(self.waiting, 1, self.current) end
        table.insert(self.waiting, 1, entry)
        self:hide()
    else
        self.waiting[#self.waiting + 1] = entry
    end
    return true
end

function hints:always(key) self.waiting[#self.waiting + 1] = {key = key} end

function hints:show(entry)
    if not self.box then
        self.box = widgets.frame(BOX.width, BOX.height)
        gui.setBorderPanelRect(self.box, BOX.x, BOX.y, BOX.width, BOX.height)
        self.text = widgets.label("", "Gui/Small", 18, 12, BOX.width - 36, BOX.height - 20, self.box, -1)
        gui.setTextColor(self.text, 0xFFFFF3D6)
    end
    gui.setBorderPanelTransparent(self.box, false)
    extras.caption("hints", self.text, gui.formatText(self.text, T(entry.key), BOX.width - 36))
    self.untilAt = self.now + SHOW_TIME
    self.current = entry
    if entry.name then
        local seen = hints.seen()
        seen[entry.name] = true
        hints.store(seen)
        core.trace("hints", "hints: shown " .. entry.name)
        if self.context.shown then self.context.shown(entry.name) end
    end
end

function hints:hide()
    self.untilAt, self.current = nil, nil
    if self.box then
        gui.setBorderPanelTransparent(self.box, true)
        gui.setTextCaption(self.text, "")
    end
end

-- Whether a hint is up now.
function hints:showing() return self.untilAt ~= nil end

function hints:update(now)
    self.now = now
    if self.untilAt and now >= self.untilAt then self:hide() end
    if self.untilAt or #self.waiting == 0 then return end
    if self.context.blocked and self.context.blocked() then return end
    self:show(table.remove(self.waiting, 1))
end

return hints
