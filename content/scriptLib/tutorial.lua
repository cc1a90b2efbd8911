-- The first evening's tutorial: one short sentence at the bottom of the restaurant and an arrow
-- over what to click next. A step goes on only when the player clicks what it points at (any
-- other click is traced and changes nothing); some steps first wait for the restaurant (the guests
-- read the menu, the cook cooks). It only watches the clicks the level gets: the level's rules stay
-- as they are. "Skip" ends it at once. Every step is traced on the channel "tutorial":
--   tutorial: step 2 table at 430 320      (the click that step asks for, in view pixels)
--   tutorial: click ko is not what step 2 asks
--   tutorial: step 2 done
--
--   local tut = require("tutorial").new(level)   -- see below for what level gives
--   tut:click(code)      -- the place code of a click on the restaurant (nil for the floor)
--   tut:update(now)      -- every frame, with the level's clock
--   tut:contains(x, y)   -- whether a click hit the tutorial's box (the level ignores it)
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local T = widgets.text

local tutorial = {}
tutorial.__index = tutorial

local BOX = {x = 316, y = 682, width = 600, height = 80}
local SKIP_WIDTH = 150

local function trace(text) core.trace("tutorial", "tutorial: " .. text) end

-- The steps of the first evening. target(self) gives the place code to click when the step is
-- ready, or nil while it waits; accepts(self, code) whether a click does what the step asks.
-- Steps withGuests are about the group seated in the second step: when it has gone (out of
-- patience), the tutorial starts again with the next group.
local STEPS = {
    {name = "queue", text = "tutorial.queue", wait = "tutorial.arriving",
     target = function(self)
         for _, q in ipairs(self.level.config.queues) do
             if client.getQueueCount(q.id) > 0 and self.level.arrived(q.id) then return "q" .. q.id .. "f" end
         end
     end},
    {name = "table", text = "tutorial.table",
     target = function(self)
         if client.getSelectedQueue() == -1 then return nil end
         local best
         for id in pairs(self.level.tables) do
             if self.level.seatable(id) and (not best or id < best) then best = id end
         end
         return best and "t" .. best
     end,
     accepts = function(self, code)
         local id = tonumber((code or ""):match("^t(%d+)$"))
         if id and client.getSelectedQueue() ~= -1 and self.level.seatable(id) then
             self.table = id
             return true
         end
         return false
     end},
    {name = "order", text = "tutorial.order", wait = "tutorial.reading", withGuests = true,
     target = function(self)
         local _, _, _, _, customer = client.getTableState(self.table)
         if customer == -1 then return nil end
         local _, _, render = client.getCustomerState(customer)
         if render == client.RENDER_ORDERING then return "t" .. self.table end
     end},
    {name = "kitchen", text = "tutorial.kitchen", withGuests = true, target = function() return "ko" end},
    {name = "pickup", text = "tutorial.pickup", wait = "tutorial.cooking", withGuests = true,
     target = function() if (client.getNumberOfPreparedOrders() or 0) > 0 then return "kf" end end},
    {name = "serve", text = "tutorial.serve", withGuests = true, target = function(self) return "t" .. self.table end},
    {name = "done", text = "tutorial.done", last = 6},
}

-- level: {config, tables (id -> anything), arrived(queue): whether the front group of the queue has
-- walked in, seatable(id): whether the selected group may sit there,
-- point(code): x, y to click for a place code, arrow: a sprite that points down, arrowZ: its depth,
-- finished(skipped): called once when the tutorial ends}.
function tutorial.new(level)
    local self = setmetatable({level = level, index = 0, now = 0}, tutorial)
    self.box = widgets.frame(BOX.width, BOX.height)
    gui.setBorderPanelRect(self.box, BOX.x, BOX.y, BOX.width, BOX.height)
    self.text = widgets.label("", "Gui/Small", 18, 12, BOX.width - SKIP_WIDTH - 44, BOX.height - 20, self.box, -1)
    gui.setTextColor(self.text, 0xFFFFF3D6)
    self.skip = widgets.button("", BOX.width - SKIP_WIDTH - 14, 12, SKIP_WIDTH, BOX.height - 24, function()
        self:finish(true)
    end, self.box)
    extras.caption("tutorial", self.skip.caption, T("tutorial.skip"))
    trace(string.format("skip at %d %d", BOX.x + BOX.width - SKIP_WIDTH / 2 - 14, BOX.y + BOX.height / 2))
    self:go(1)
    return self
end

function tutorial:contains(x, y)
    return self.index > 0 and x >= BOX.x and x < BOX.x + BOX.width and y >= BOX.y and y < BOX.y + BOX.height
end

function tutorial:say(key)
    if self.shown == key then return end
    self.shown = key
    local text = T(key)
    extras.caption("tutorial", self.text, gui.formatText(self.text, text, BOX.width - SKIP_WIDTH - 44))
end

function tutorial:go(index)
    self.index, self.code, self.shown, self.since = index, nil, nil, self.now
    local step = STEPS[index]
    trace("step " .. index .. " " .. step.name)
    self:say(step.wait or step.text)
    sprite.show(self.level.arrow, false)
end

function tutorial:finish(skipped)
    if self.index == 0 then return end
    trace(skipped and "skipped" or "done")
    self.index = 0
    sprite.show(self.level.arrow, false)
    gui.setBorderPanelTransparent(self.box, true)
    gui.setTextCaption(self.text, "")
    gui.setTextCaption(self.skip.caption, "")
    gui.setPanelTransparent(self.skip.face, true)
    self.level.finished(skipped)
end

function tutorial:click(code)
    local step = STEPS[self.index]
    if not step then return end
    local ok = false
    if self.code then
        if step.accepts then ok = step.accepts(self, code) else ok = code == self.code end
    end
    if not ok then
        trace("click " .. (code or "floor") .. " is not what step " .. self.index .. " asks")
        return
    end
    trace("step " .. self.index .. " done")
    self:go(self.index + 1)
end

function tutorial:update(now)
    self.now = now
    local step = STEPS[self.index]
    if not step then return end
    if step.last then
        if now - self.since > step.last then self:finish(false) end
        return
    end
    -- (The level takes a click on its next frame: the seating of the second step may still come.)
    if step.withGuests and now - self.since > 1 and select(5, client.getTableState(self.table)) == -1 then
        trace("the guests of step " .. self.index .. " have gone")
        self:go(1)
        return
    end
    local code = step.target(self)
    -- The group chosen in the first step went away (its queue is no longer selected): back to it.
    if step.name == "table" and not code and now - self.since > 1 then
        self:go(1)
        return
    end
    if code ~= self.code then
        self.code = code
        if code then
            local x, y = self.level.point(code)
            self.x, self.y = x, y
            trace(string.format("step %d %s at %d %d", self.index, step.name, x, y))
            self:say(step.text)
        else
            self:say(step.wait or step.text)
        end
        sprite.show(self.level.arrow, code ~= nil)
    end
    if self.code then
        local bob = math.abs(math.sin(now * 4)) * 10
        sprite.move(self.level.arrow, self.x, self.y - 54 - bob, self.level.arrowZ)
    end
end

return tutorial
