-- Sprite benchmark: N animated sprites of the generated 256 x 256 sheet (16 frames of 64 x 64),
-- each with its own position and velocity (bouncing off the view's edges), depth z drifting in
-- 0..1, rotation and scale 0.25..1, moved, turned and re-depthed every frame through sprite.move
-- and sprite.rotate; the sprite manager plays the frames at 10 per second and draws them back to
-- front. 60 warm-up frames, then F measured frames, one result line on standard output:
-- mode= layout= sprites= frames= size= mean_ms= median_ms= p95_ms= fps= update_ms= draw_ms=
-- (update_ms: time in this script's frame handler; draw_ms: the rest of the frame.)
-- The run script writes the options into bench_config.lua: {sprites = N, frames = F, idle = bool,
-- tables = bool}. With tables, every sprite is one Lua table {id, x, y, z, r, vx, vy, vz, vr} and
-- the loop calls sprite.move and sprite.rotate through the library table, as content is written.
local opt = require("bench_config")
local WARMUP, ANIM_FPS, FW = 60, 10, 64
local W, H = gui.screenWidth, gui.screenHeight
-- One array per field (faster to reach than a table per sprite in plain Lua 5.1).
local ids, xs, ys, zs, rs, vxs, vys, vzs, vrs = {}, {}, {}, {}, {}, {}, {}, {}, {}
local count = 0
local objects = {}
local times, nframe, tprev = {}, 0, nil
local tupd = 0
local reported = false

local function makeSprites(n)
    math.randomseed(12345)
    local template = sprite.create()
    local phase = sprite.addPhase(template, "spin", ANIM_FPS, sprite.CYCLE, nil, 1)
    for f = 0, 15 do
        sprite.addFrame(template, phase, "Sprites/Sheet", (f % 4) * FW, math.floor(f / 4) * FW, FW, FW, 32, 32)
    end
    for i = 1, n do
        local ang = math.random() * 2 * math.pi
        local spd = 20 + math.random() * 60
        local id = sprite.clone(template)
        ids[i] = id
        xs[i], ys[i] = math.random() * W, math.random() * H
        vxs[i], vys[i] = math.cos(ang) * spd, math.sin(ang) * spd
        zs[i], vzs[i] = math.random(), (math.random() - 0.5) * 0.2
        rs[i], vrs[i] = math.random() * 2 * math.pi, (math.random() - 0.5) * 4
        sprite.scale(id, 0.25 + math.random() * 0.75)
        sprite.move(id, xs[i], ys[i], zs[i])
        sprite.rotate(id, rs[i])
        sprite.show(id, true)
        objects[i] = {id = id, x = xs[i], y = ys[i], z = zs[i], r = rs[i], vx = vxs[i], vy = vys[i], vz = vzs[i], vr = vrs[i]}
    end
    count = n
    sprite.delete(template)
    -- With one table per sprite the arrays are not kept (they would only add to the memory).
    if opt.tables then xs, ys, zs, rs, vxs, vys, vzs, vrs, ids = {}, {}, {}, {}, {}, {}, {}, {}, {} end
end

local function report()
    table.sort(times)
    local n, sum = #times, 0
    for i = 1, n do sum = sum + times[i] end
    local med = n % 2 == 1 and times[(n + 1) / 2] or (times[n / 2] + times[n / 2 + 1]) / 2
    local p95 = times[math.max(1, math.ceil(0.95 * n))]
    print(string.format("mode=%s layout=%s sprites=%d frames=%d size=%dx%d mean_ms=%.3f median_ms=%.3f p95_ms=%.3f fps=%.1f update_ms=%.3f draw_ms=%.3f",
        opt.idle and "idle" or "sprites", opt.tables and "tables" or "arrays", opt.idle and 0 or count, n, W, H,
        sum / n * 1000, med * 1000, p95 * 1000, n / sum, tupd / n * 1000, (sum - tupd) / n * 1000))
end

makeSprites(opt.idle and 0 or opt.sprites)

local move, rotate, getTime, min = sprite.move, sprite.rotate, core.getTime, math.min
gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function(id, time, delta)
    local now = getTime()
    if tprev and nframe > WARMUP then times[#times + 1] = now - tprev end
    tprev = now
    nframe = nframe + 1
    if #times >= opt.frames then
        if not reported then report() end
        reported = true
        core.exitFramework()
        return
    end
    if opt.idle then return end
    local dt = min(delta, 0.1)
    if opt.tables then
        for i = 1, count do
            local s = objects[i]
            s.x, s.y, s.z, s.r = s.x + s.vx * dt, s.y + s.vy * dt, s.z + s.vz * dt, s.r + s.vr * dt
            if s.x < 0 or s.x > W then s.vx = -s.vx end
            if s.y < 0 or s.y > H then s.vy = -s.vy end
            if s.z < 0 or s.z > 1 then s.vz = -s.vz end
            sprite.move(s.id, s.x, s.y, s.z)
            sprite.rotate(s.id, s.r)
        end
        if nframe > WARMUP then tupd = tupd + getTime() - now end
        return
    end
    for i = 1, count do
        local x, y, z = xs[i] + vxs[i] * dt, ys[i] + vys[i] * dt, zs[i] + vzs[i] * dt
        local r = rs[i] + vrs[i] * dt
        xs[i], ys[i], zs[i], rs[i] = x, y, z, r
        if x < 0 or x > W then vxs[i] = -vxs[i] end
        if y < 0 or y > H then vys[i] = -vys[i] end
        if z < 0 or z > 1 then vzs[i] = -vzs[i] end
        local id = ids[i]
        move(id, x, y, z)
        rotate(id, r)
    end
    if nframe > WARMUP then tupd = tupd + getTime() - now end
end)
