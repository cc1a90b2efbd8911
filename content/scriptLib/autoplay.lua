-- The computer as a player: it looks at what a player sees (the client library's state getters)
-- and acts only as a player can, by clicking places (client.addClick) and casting spells from the
-- bar. The careful player seats groups at the smallest table that fits and away from guests they
-- cannot stand, sends Rollo to every fight, answers the Murga and uses its spells; the careless one
-- seats every group at the biggest free table and ignores fights, the Murga and the spells.
-- The human model (autoplay.newHuman) decides as the careful one but at a person's pace and with
-- a person's view: see there.
local levels = require("levels")
local kinds = require("guest_kinds")

local autoplay = {}
local Player = {}
Player.__index = Player

local THINK_FRAMES = 2   -- frames between two decisions: the level takes clicks on the next frame

function autoplay.new(context)
    local self = setmetatable({}, Player)
    self.context = context
    self.config = context.config
    self.careless = context.careless
    self.log = context.log
    self.frames = 0
    self.readyAt = 0
    self.carried = {}
    self.cured = {}
    self.repeats = {code = nil, count = 0}
    self.avoid = {}
    self.cast = {}
    self.started = nil
    self.neighbours = {}
    for _, n in ipairs(self.config.neighbours) do
        self.neighbours[n[1]] = self.neighbours[n[1]] or {}
        self.neighbours[n[2]] = self.neighbours[n[2]] or {}
        table.insert(self.neighbours[n[1]], n[2])
        table.insert(self.neighbours[n[2]], n[1])
    end
    self.dislikes = {}
    local function dislike(a, b, value)
        if value < 0 then self.dislikes[a .. ">" .. b] = true end
    end
    for _, a in ipairs(kinds.attractions) do dislike(a.kind, a.neighbour, a.value) end
    for _, a in ipairs(self.config.attractions or {}) do dislike(a.kind, a.neighbour, a.value) end
    if not context.human then self.log((self.careless and "careless" or "careful") .. " player at the tables") end
    return self
end

-- The level tells the player which plates the waiter carries (the sizes the tables must have).
function Player:highlight(option, a, b)
    if option == client.TABLE_OPTION_HIGHLIGHT_DELIVER_FOOD then
        self.carried = {a, b}
    elseif option == client.TABLE_OPTION_HIGHLIGHT_CLEAR then
        self.carried = {}
    end
end

function Player:click(code)
    client.addClick(code)
end
function Player:planCast(name)
    return self.context.castSpell(name)
end

-- --- What the player sees ---------------------------------------------------------------------------

local function guest(id)
    if not id or id == -1 then return nil end
    local size, satisfaction, render, emotion, tableId, queue, partner, kind = client.getCustomerState(id)
    if not size then return nil end
    return {id = id, size = size, satisfaction = satisfaction, render = render, table = tableId, queue = queue,
            partner = partner, kind = kind}
end

function Player:look()
    local view = {tables = {}, queues = {}}
    for _, def in ipairs(self.config.tables) do
        local capacity, seated, kind, _, customer, render, icon, disturbed = client.getTableState(def.id)
        view.tables[#view.tables + 1] = {
            id = def.id, capacity = capacity, seated = seated, kind = kind, customer = customer, render = render,
            icon = icon, disturbed = disturbed, guest = guest(customer), x = def.x, y = def.y,
        }
    end
    for _, q in ipairs(self.config.queues) do
        local count = client.getQueueCount(q.id)
        view.queues[#view.queues + 1] = {id = q.id, count = count, front = guest(client.getQueueCustomer(q.id, 1))}
    end
    local busy, first, second, _, location = client.getWaiterState()
    view.busy, view.location = busy == 1, location
    view.hands = {first, second}
    view.free, view.cloches, view.orders = 0, 0, 0
    for _, h in ipairs(view.hands) do
        if h == client.WAITER_HAND_RENDER_EMPTY then view.free = view.free + 1 end
        if h == client.WAITER_HAND_RENDER_CLOCHE then view.cloches = view.cloches + 1 end
        if h == client.WAITER_HAND_RENDER_ORDER then view.orders = view.orders + 1 end
    end
    view.prepared = {}
    for i = 1, client.getNumberOfPreparedOrders() or 0 do view.prepared[#view.prepared + 1] = client.getPreparedOrderSize(i) end
    return view
end

local function isFree(t)
    return t.customer == -1 and t.seated == 0 and t.render == client.TABLE_RENDER_EMPTY
end

local function calm(g)
    return g and g.render ~= client.RENDER_LEAVING and g.render ~= client.RENDER_FIGHTING and
           g.render ~= client.RENDER_NONE
end

function Player:tableById(view, id)
    for _, t in ipairs(view.tables) do
        if t.id == id then return t end
    end
end

-- How badly a group of this kind would fare at table t: guests at the neighbouring tables it
-- cannot stand, or who cannot stand it.
function Player:quarrels(view, kind, t)
    local count = 0
    for _, n in ipairs(self.neighbours[t.id] or {}) do
        local other = self:tableById(view, n)
        local g = other and other.guest
        if g and calm(g) and (self.dislikes[kind .. ">" .. g.kind] or self.dislikes[g.kind .. ">" .. kind]) then
            count = count + 1
        end
    end
    return count
end

-- --- Deciding -----------------------------------------------------------------------------------------

-- Seating: the front group of the most impatient queue at the table that suits it best.
function Player:seat(view)
    local fronts = {}
    for _, q in ipairs(view.queues) do
        if q.front and q.front.render == client.RENDER_IDLE then fronts[#fronts + 1] = q end
    end
    table.sort(fronts, function(a, b) return a.front.satisfaction < b.front.satisfaction end)
    for _, q in ipairs(fronts) do
        local g = q.front
        local best, bestCost
        for _, t in ipairs(view.tables) do
            if isFree(t) and t.capacity >= g.size then
                local cost
                if self.careless then
                    cost = -t.capacity
                else
                    cost = (t.capacity - g.size) * 10 + self:quarrels(view, g.kind, t) * 100
                    if t.kind == g.kind and not self.human then cost = cost - 25 end
                end
                if not bestCost or cost < bestCost then best, bestCost = t, cost end
            end
        end
        if best then
            self:click("q" .. q.id .. "f")
            self:click("t" .. best.id)
            best.customer, best.seated = g.id, g.size
            return true
        end
    end
end

local function lowest(list, value)
    local best
    for _, item in ipairs(list) do
        if not best or value(item) < value(best) then best = item end
    end
    return best
end
local function satisfactionOf(t) return t.guest and t.guest.satisfaction or 100 end

-- The waiter's next errand, one at a time.
function Player:errand(view)
    local function withRender(render, needGuest)
        local list = {}
        for _, t in ipairs(view.tables) do
            if t.render == render and (not needGuest or calm(t.guest)) and not self.avoid["t" .. t.id] then
                list[#list + 1] = t
            end
        end
        return list
    end
    local function carriedFor(t) return t.seated == self.carried[1] or t.seated == self.carried[2] end

    if view.cloches > 0 then
        local waiting = {}
        for _, t in ipairs(withRender(client.TABLE_RENDER_TABLE_NUMBER, true)) do
            if carriedFor(t) then waiting[#waiting + 1] = t end
        end
        local t = lowest(waiting, satisfactionOf)
        if t then return "t" .. t.id end
    end
    local menus = withRender(client.TABLE_RENDER_MENUS, true)
    if view.orders > 0 then
        if view.free > 0 and #menus > 0 then return "t" .. lowest(menus, satisfactionOf).id end
        return "ko"
    end
    local bills = withRender(client.TABLE_RENDER_EMPTY_PLATES, true)
    if #bills > 0 then return "t" .. lowest(bills, satisfactionOf).id end
    if view.free > 0 and #view.prepared > 0 then
        for _, size in ipairs(view.prepared) do
            for _, t in ipairs(withRender(client.TABLE_RENDER_TABLE_NUMBER, true)) do
                if t.seated == size and not (view.cloches > 0 and carriedFor(t)) then return "kf" end
            end
        end
    end
    local dirty = withRender(client.TABLE_RENDER_DIRTY, false)
    for _, t in ipairs(withRender(client.TABLE_RENDER_EMPTY_PLATES, false)) do
        if not t.guest then dirty[#dirty + 1] = t end
    end
    -- With guests waiting for a table, clearing one comes before the next order.
    local queued = false
    for _, q in ipairs(view.queues) do queued = queued or q.count > 0 end
    if queued and #dirty > 0 then return "t" .. dirty[1].id end
    if #menus > 0 then return "t" .. lowest(menus, satisfactionOf).id end
    if #dirty > 0 then return "t" .. dirty[1].id end
end

-- A fight: Rollo goes to the victim's table.
function Player:stopFight(view)
    if not client.customersFighting() then return false end
    if client.getRolloState() ~= client.ROLLO_STATE_SLEEPING then return true end
    for _, t in ipairs(view.tables) do
        local g = t.guest
        if g and g.render == client.RENDER_FIGHTING and g.partner ~= -1 then
            self:click("t" .. t.id)
            self.log("Rollo to table " .. t.id)
            return true
        end
    end
    return false
end

-- The Murga: every marked table gets the cure, once.
function Player:answerMurga(view)
    if client.getSpellState("murga") ~= client.SPELL_ACTIVE then
        self.cured = {}
        return false
    end
    for _, t in ipairs(view.tables) do
        if t.icon == client.TABLE_ICON_SKULL and not self.cured[t.id] then
            self.cured[t.id] = true
            self:click("t" .. t.id)
            self.log("cure to table " .. t.id)
        end
    end
    return true
end

function Player:available(name)
    for _, spell in ipairs(self.config.spells) do
        if spell == name then return client.getSpellState(name) == client.SPELL_IDLE end
    end
    return false
end

function Player:castAt(name, ...)
    if not self:planCast(name) then return false end
    for _, code in ipairs({...}) do self:click(code) end
    self.cast[name] = true
    self.log("cast " .. name .. (select("#", ...) > 0 and (" at " .. table.concat({...}, ",")) or ""))
    return true
end

-- Spells, when they help. A spell not used yet is tried with looser needs as the evening goes on,
-- so that the player learns what each does.
function Player:useSpells(view, late)
    local function need(name, strict) return strict or (late and not self.cast[name]) end
    -- Patience for the unhappiest guest, seated or queued.
    if self:available("patience") then
        local target, worst
        for _, t in ipairs(view.tables) do
            if calm(t.guest) and t.render ~= client.TABLE_RENDER_EMPTY and (not worst or t.guest.satisfaction < worst) then
                target, worst = "t" .. t.id, t.guest.satisfaction
            end
        end
        for _, q in ipairs(view.queues) do
            if calm(q.front) and (not worst or q.front.satisfaction < worst) then
                target, worst = "q" .. q.id .. "f", q.front.satisfaction
            end
        end
        if target and need("patience", worst < 45) then return self:castAt("patience", target) end
    end
    -- Zombify a guest who cannot stand a neighbour: a zombie minds nobody.
    if self:available("zombify") then
        for _, t in ipairs(view.tables) do
            if calm(t.guest) and t.guest.kind ~= "zombie" and (t.disturbed or (late and not self.cast.zombify)) then
                return self:castAt("zombify", "t" .. t.id)
            end
        end
    end
    -- Table swap: move a disturbed group to a free table where nobody bothers it.
    if self:available("tableswap") then
        for _, t in ipairs(view.tables) do
            if calm(t.guest) and (t.disturbed or (late and not self.cast.tableswap)) then
                for _, f in ipairs(view.tables) do
                    if isFree(f) and f.capacity >= t.seated and client.canSwapTables(t.id, f.id) and
                       self:quarrels(view, t.guest.kind, f) == 0 then
                        return self:castAt("tableswap", "t" .. t.id, "t" .. f.id)
                    end
                end
            end
        end
    end
    -- Rain check: a long queue whose front fits no table for now comes back later.
    if self:available("raincheck") then
        for _, q in ipairs(view.queues) do
            if calm(q.front) then
                local fits = false
                for _, t in ipairs(view.tables) do fits = fits or (isFree(t) and t.capacity >= q.front.size) end
                if need("raincheck", q.count >= 4 and not fits) then
                    return self:castAt("raincheck", "q" .. q.id .. "f")
                end
            end
        end
    end
    -- Speed when the waiter has a lot to do (last: it is ready most often).
    if self:available("speed") then
        local jobs = 0
        for _, t in ipairs(view.tables) do
            local r = t.render
            if r == client.TABLE_RENDER_MENUS or r == client.TABLE_RENDER_TABLE_NUMBER or
               r == client.TABLE_RENDER_EMPTY_PLATES or r == client.TABLE_RENDER_DIRTY then
                jobs = jobs + 1
            end
        end
        if need("speed", jobs >= 4) and jobs >= 2 then return self:castAt("speed") end
    end
    return false
end

-- Where the points come from, every 20 s of the evening (for tuning the levels).
function Player:logPoints(now)
    if self.pointsAt and now < self.pointsAt then return end
    self.pointsAt = (self.pointsAt or now) + 20 * self.context.scale
    local score, service, tip, streak, _, match, penalty = client.getScores()
    if score then
        self.log(string.format("points %d: service %d, tip %d, streak %d, match %d, penalty %d", score, service, tip,
                               streak, match, penalty))
    end
end

function Player:step(now)
    self:logPoints(now)
    self.frames = self.frames + 1
    if self.frames < self.readyAt then return end
    self.readyAt = self.frames + THINK_FRAMES
    self.started = self.started or now
    if self.releaseAt and self.frames >= self.releaseAt then
        self.avoid, self.releaseAt = {}, nil
    end
    local view = self:look()
    if not self.careless then
        if self:answerMurga(view) then return end
        if self:stopFight(view) then
            -- Rollo is on his way; the rest of the restaurant still needs the player.
        end
    end
    -- A spell cast takes the next click as its target, so seating and casting never share a frame.
    if self:seat(view) then return end
    if not self.careless then
        local shift = self.config.totalTime or 100
        local late = (now - self.started) > shift * self.context.scale * 0.2
        if self:useSpells(view, late) then return end
    end
    if view.busy then return end
    self:runErrand(view)
end

-- Clicks the next errand; one that changes nothing three times in a row is left alone for a while.
function Player:runErrand(view)
    local code = self:errand(view)
    if not code then return end
    if self.repeats.code == code and view.location == code then
        self.repeats.count = self.repeats.count + 1
        if self.repeats.count >= 3 then
            self.avoid[code] = true
            self.releaseAt = self.frames + 60
            self.repeats = {code = nil, count = 0}
            return
        end
    else
        self.repeats = {code = code, count = 1}
    end
    self:click(code)
end

-- --- The human model ----------------------------------------------------------------------------------
-- Decides as the careful player, but as a person plays: it waits a reaction time before each
-- decision (about 0.8 s, spread), carries out one decision at a time with a pointer that travels
-- (the longer and the smaller the target, the slower: Fitts' law), clicks with some scatter and now
-- and then on the wrong place, and acts on what the screen shows: patience in the bar's five steps,
-- no hidden state (who is already disturbed), no chasing of table matches. Its clicks go through
-- the level's own mouse handling (the spell bar included). A seeded random source keeps runs at a
-- fixed frame step reproducible.

local REACTION = 0.8        -- median seconds from seeing a situation to starting to act on it
local REACTION_SPREAD = 0.3 -- of the logarithm, so most reactions fall in 0.55 .. 1.15 s
local FITTS_A, FITTS_B = 0.12, 0.13 -- seconds: start-up, and per bit of log2(1 + distance / width)
local RESELECT = 0.15       -- a glance at what lit up between the two clicks of one decision
local SLIP = 0.04           -- chance that a click lands on a wrong place
local AHEAD = 2             -- errands lined up for the waiter while he walks

-- Park-Miller minimal standard generator: the same numbers on every platform and run.
local function random(state)
    state.seed = (state.seed * 16807) % 2147483647
    return state.seed / 2147483647
end
local function gaussian(state)
    local u, v = math.max(random(state), 1e-9), random(state)
    return math.sqrt(-2 * math.log(u)) * math.cos(2 * math.pi * v)
end

local function copy(t)
    local c = {}
    for k, v in pairs(t) do c[k] = v end
    return c
end

local Human = setmetatable({}, {__index = Player})
Human.__index = Human

function autoplay.newHuman(context)
    context.human = true
    local self = autoplay.new(context)
    setmetatable(self, Human)
    self.human = true
    self.rng = {seed = (context.seed or 1) % 2147483646 + 1}
    for _ = 1, 3 do random(self.rng) end
    self.plan = {}       -- the clicks of the decision being carried out, in order
    self.ahead = {}      -- errands lined up for the waiter while he walks
    self.pointer = {x = 512, y = 600}
    self.actAt = nil     -- when the next click lands, or the next decision is made
    self.slips = 0
    self.log("human model at the tables, seed " .. self.rng.seed)
    return self
end

function Human:reaction()
    return math.min(2.5, math.max(0.35, REACTION * math.exp(REACTION_SPREAD * gaussian(self.rng))))
end

-- Where a place is on the screen and how wide it is to hit.
function Human:target(code)
    local name = code:match("^spell:(.+)$")
    if name then
        for _, slot in ipairs(self.context.spellSlots) do
            if slot.name == name then return slot.x, slot.y, 50 end
        end
        return nil
    end
    local x, y = self.context.pointOf(code)
    if not x then return nil end
    if code == "ko" or code == "kf" then return x, y, 120 end
    if code:match("^q") then return x, y, 90 end
    return x, y, 120
end

function Human:click(code) self.plan[#self.plan + 1] = code end
function Human:planCast(name)
    -- What the player sees on the bar: a spell that is greyed out (or blocked by the Murga) is not tried.
    if client.getSpellState(name) ~= client.SPELL_IDLE or client.getSpellState("murga") == client.SPELL_ACTIVE then
        return false
    end
    self:click("spell:" .. name)
    return true
end

-- The view with what the screen does not show taken out.
function Human:look()
    local view = Player.look(self)
    local function blur(g)
        if g then g.satisfaction = math.max(0, math.min(5, math.ceil(g.satisfaction / 20))) * 20 end
    end
    for _, t in ipairs(view.tables) do
        t.disturbed = nil
        blur(t.guest)
    end
    for _, q in ipairs(view.queues) do blur(q.front) end
    return view
end

-- Plans one decision: the same priorities as the careful player, one thing at a time.
function Human:decide(now, view)
    -- While the Murga is here every click belongs to the cure.
    if self:answerMurga(view) then return end
    if #self.plan == 0 and self:stopFight(view) and #self.plan > 0 then return end
    if self:seat(view) then return end
    local shift = self.config.totalTime or 100
    if self:useSpells(view, (now - self.started) > shift * self.context.scale * 0.2) then return end
    if view.busy then
        -- While the waiter walks, a player lines up more errands (clicks queue up for him): up to
        -- two, each struck off once he heads there.
        local waiting = {}
        for _, code in ipairs(self.ahead) do
            if code ~= view.location then waiting[#waiting + 1] = code end
        end
        self.ahead = waiting
        if #waiting < AHEAD then
            local code = self:errandAhead(view)
            if code then
                waiting[#waiting + 1] = code
                self:click(code)
            end
        end
        return
    end
    self.ahead = {}
    self:runErrand(view)
end

-- An errand that stays right whatever the waiter's current walk ends with: a bill, a table to
-- clear, or an order while both hands are empty and nothing else is lined up. Never a place he
-- is walking to or already has to go to.
function Human:errandAhead(view)
    local best, bestCost
    local queued = false
    for _, q in ipairs(view.queues) do queued = queued or q.count > 0 end
    for _, t in ipairs(view.tables) do
        local code = "t" .. t.id
        local lined = false
        for _, c in ipairs(self.ahead) do lined = lined or c == code end
        if code ~= view.location and not self.avoid[code] and not lined then
            local cost
            if t.render == client.TABLE_RENDER_EMPTY_PLATES and calm(t.guest) then
                cost = t.guest.satisfaction
            elseif t.render == client.TABLE_RENDER_DIRTY or (t.render == client.TABLE_RENDER_EMPTY_PLATES and not t.guest) then
                cost = queued and 0 or 150
            elseif t.render == client.TABLE_RENDER_MENUS and calm(t.guest) and view.free == 2 and #self.ahead == 0 then
                cost = t.guest.satisfaction + 50
            end
            if cost and (not bestCost or cost < bestCost) then best, bestCost = code, cost end
        end
    end
    return best
end

-- Moves the pointer to the next click of the plan and lands it there (or, now and then, elsewhere).
function Human:nextClick(now)
    local code = table.remove(self.plan, 1)
    local x, y, width = self:target(code)
    if not x then return end
    local aimX, aimY = x + gaussian(self.rng) * width / 8, y + gaussian(self.rng) * width / 8
    if random(self.rng) < SLIP then
        -- A slip: the hand lands on the next thing over (a neighbouring table, the floor beside it).
        local angle = random(self.rng) * 2 * math.pi
        aimX, aimY = x + math.cos(angle) * 150, y + math.sin(angle) * 150
        -- A slip onto the pause button or a spell would stop the run or cast: the hand lands on
        -- the other side instead.
        local function onControl(px, py)
            local pause = self.context.pauseButton
            if math.abs(px - pause.x) <= pause.half + 4 and math.abs(py - pause.y) <= pause.half + 4 then return true end
            for _, slot in ipairs(self.context.spellSlots) do
                if math.abs(px - slot.x) <= 30 and math.abs(py - slot.y) <= 30 then return true end
            end
        end
        if onControl(aimX, aimY) then aimX, aimY = 2 * x - aimX, 2 * y - aimY end
        self.slips = self.slips + 1
        self.log(string.format("slip at %d,%d instead of %s", aimX, aimY, code))
    end
    local distance = math.sqrt((aimX - self.pointer.x) ^ 2 + (aimY - self.pointer.y) ^ 2)
    local travel = FITTS_A + FITTS_B * math.log(1 + distance / width) / math.log(2)
    self.pending = {x = aimX, y = aimY, code = code}
    self.actAt = now + travel
end

function Human:step(now)
    self:logPoints(now)
    self.frames = self.frames + 1
    self.started = self.started or now
    if self.releaseAt and self.frames >= self.releaseAt then
        self.avoid, self.releaseAt = {}, nil
    end
    if self.actAt and now < self.actAt then return end
    if self.pending then
        local p = self.pending
        self.pending, self.actAt = nil, nil
        self.pointer.x, self.pointer.y = p.x, p.y
        core.trace("autoplay", string.format("autoplay: %.2f s click %s at %d,%d", now, p.code, p.x, p.y))
        self.context.clickAt(math.floor(p.x + 0.5), math.floor(p.y + 0.5))
        if #self.plan > 0 then
            self:nextClick(now + RESELECT)
        else
            -- The next decision comes after a fresh look at the restaurant.
            self.attentive = true
            self.actAt = now + self:reaction()
        end
        return
    end
    if #self.plan > 0 then
        self:nextClick(now)
        return
    end
    -- Something to do shows up: the person needs a reaction time before acting on it, then acts
    -- on what the screen shows at that moment. Looking for it changes nothing.
    local view = self:look()
    if not self.attentive then
        local saved = {copy(self.cured), copy(self.cast), copy(self.repeats), copy(self.avoid), self.releaseAt,
                       copy(self.ahead), self.log}
        self.log = function() end
        self:decide(now, view)
        self.cured, self.cast, self.repeats, self.avoid, self.releaseAt, self.ahead, self.log = unpack(saved, 1, 7)
        if #self.plan == 0 then return end
        self.plan = {}
        self.attentive = true
        self.actAt = now + self:reaction()
        return
    end
    self:decide(now, view)
    if #self.plan == 0 then
        self.attentive = false
        return
    end
    self:nextClick(now)
end

return autoplay
