-- The one layer: a moth flutters round the lantern; click it to catch it. A round lasts 20
-- seconds and the best score is kept in the user file "best.txt" (in this game's own user folder).
-- --autoplay=1 catches the moth every half second, plays one short round and quits, for tests.
local autoplay = core.getCommandLineOption("autoplay") == "1"
local roundLength = autoplay and 3 or 20
local W, H = 1024, 768

gui.setBackground("Moth/Night")
local moth = sprite.create()
local fly = sprite.addPhase(moth, "fly", 10, sprite.CYCLE)
sprite.addFrame(moth, fly, "Moth/Sheet", 0, 0, 64, 64, 32, 32)
sprite.addFrame(moth, fly, "Moth/Sheet", 64, 0, 64, 64, 32, 32)
sprite.phase(moth, "fly")
sprite.show(moth, true)

local chime = audio.createSound("catch.wav")
if chime == 0 then core.log("moth: catch.wav did not load") end

local line = gui.createText("Moth/Text")
-- Centred: the rectangle is measured from its middle.
gui.setTextRect(line, W / 2, 24, W, 32)
gui.setTextAlignment(line, 0)
gui.setTextSpaceWidth(line, 8)
gui.setTextColor(line, 0xFFFFE0B0)

local best = tonumber(core.loadUserFile("best.txt")) or 0
local score, started, over = 0, core.getTime(), false
local mx, my = W / 2, H / 2
local nextAuto = 0.5

local function show()
    if over then
        gui.setTextCaption(line, string.format("Caught %d, best %d. Click to play again.", score, best))
    else
        local left = math.max(0, math.ceil(roundLength - (core.getTime() - started)))
        gui.setTextCaption(line, string.format("Caught %d   best %d   %d s", score, best, left))
    end
end

local function catch()
    score = score + 1
    audio.playSound(chime)
    core.log("moth: caught " .. score)
end

local function endRound()
    over = true
    if score > best then
        best = score
        if not core.saveUserFile("best.txt", tostring(best)) then core.log("moth: best.txt not saved") end
    end
    core.log(string.format("moth: round over, score %d, best %d", score, best))
    show()
    if autoplay then core.exitFramework() end
end

gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function(id, time)
    if over then return end
    local t = time - started
    -- A wandering loop round the lantern.
    mx = W / 2 + math.cos(t * 1.3) * 220 + math.sin(t * 3.1) * 60
    my = H / 2 - 40 + math.sin(t * 1.7) * 160
    sprite.move(moth, mx, my, 1)
    if autoplay and t >= nextAuto then
        nextAuto = nextAuto + 0.5
        catch()
    end
    if t >= roundLength then endRound() else show() end
end)

gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_CLICK, function(id, x, y, buttons, previous)
    if buttons % 2 ~= 1 or previous % 2 == 1 then return end  -- the left button going down
    if over then
        score, started, over, nextAuto = 0, core.getTime(), false, 0.5
    elseif (x - mx) ^ 2 + (y - my) ^ 2 < 32 ^ 2 then
        catch()
    end
end)

core.log("moth: best so far " .. best)
show()
