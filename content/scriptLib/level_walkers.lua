-- The level layer's timers and the things that walk the floor (guests, the waiter, Rollo, the
-- Murga). Both run on the layer's own clock, ctx.now: seconds of play since the layer started,
-- standing still while the pause dialog is open. (Frame times count from the program's start, so
-- a timer set at load time against them would be due at once.) One per layer:
--
--   local walk = require("level_walkers").new(ctx)   -- ctx: {now = 0, Z = {PEOPLE = z}}
--   walk.after(seconds, action)     -- runs action() once the clock has gone on that long
--   walk.runTimers()                -- every frame, once the clock has gone on
--   walk.walker(sprite, x, y [, z]) -- a sprite standing at (x, y) that may walk
--   walk.place(w, x, y)             -- puts it there at once
--   walk.walkTo(w, x, y, speed [, done])
--   walk.step(delta)                -- every frame: moves the walkers along their routes
local paths = require("level_paths")

local M = {}

function M.new(ctx)
    local walk = {}
    local timers = {}
    local walkers = {}

    function walk.after(seconds, action) timers[#timers + 1] = {at = ctx.now + seconds, action = action} end

    function walk.runTimers()
        local due, keep = {}, {}
        for _, t in ipairs(timers) do
            if t.at <= ctx.now then due[#due + 1] = t else keep[#keep + 1] = t end
        end
        timers = keep
        for _, t in ipairs(due) do t.action() end
    end

    -- A walker is a sprite at (x, y) that may be on its way along a route of waypoints.
    function walk.walker(spriteId, x, y, z)
        local w = {sprite = spriteId, x = x, y = y, z = z or ctx.Z.PEOPLE}
        sprite.move(spriteId, x, y, w.z + y / 100)
        walkers[#walkers + 1] = w
        return w
    end

    function walk.place(w, x, y)
        w.x, w.y, w.route = x, y, nil
        sprite.move(w.sprite, x, y, w.z + y / 100)
    end

    -- Walks w to (x, y) around the tables; speed is a number or a function giving the current speed
    -- (the waiter's changes with the speed spell while he walks).
    function walk.walkTo(w, x, y, speed, done)
        w.route = paths.route(w.x, w.y, x, y)
        w.speed, w.done = speed, done
        if not w.walking then
            w.walking = true
            if not w.noWalkPhase then sprite.phase(w.sprite, "walk") end
        end
    end

    local function stepWalker(w, delta)
        local budget = (type(w.speed) == "function" and w.speed() or w.speed) * delta
        while w.route and budget > 0 do
            local target = w.route[1]
            local dx, dy = target[1] - w.x, target[2] - w.y
            local distance = math.sqrt(dx * dx + dy * dy)
            if distance <= budget then
                budget = budget - distance
                w.x, w.y = target[1], target[2]
                table.remove(w.route, 1)
                if #w.route == 0 then
                    w.route = nil
                    if w.walking then
                        w.walking = false
                        if not w.noWalkPhase then sprite.phase(w.sprite, "idle") end
                    end
                    local done = w.done
                    w.done = nil
                    if done then done() end
                end
            else
                w.x, w.y = w.x + dx / distance * budget, w.y + dy / distance * budget
                budget = 0
            end
        end
        sprite.move(w.sprite, w.x, w.y - (w.hop and w.hop() or 0), w.z + w.y / 100)
    end

    function walk.step(delta)
        for _, w in ipairs(walkers) do
            if w.route then stepWalker(w, delta) end
        end
    end

    return walk
end

return M
