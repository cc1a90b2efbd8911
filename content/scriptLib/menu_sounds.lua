-- Button sounds and menu music of the bundled content, for any layer:
--   local sounds = require("menu_sounds")
--   sounds.click()  sounds.hover()  sounds.back()  sounds.menuMusic()
-- A sound is loaded on its first use; one that cannot be loaded stays silent (and is not tried
-- again on every click).
local sounds = {}

local ids = {}
local function play(name)
    local id = ids[name]
    if id == nil then
        id = audio.createSound("sounds/" .. name .. ".wav")
        ids[name] = id
    end
    if id ~= 0 then return audio.playSound(id) end
    return 0
end

function sounds.click() return play("click") end
function sounds.hover() return play("hover") end
function sounds.back() return play("back") end

-- Keeps the music running when it already plays (a layer loaded again does not restart it).
function sounds.menuMusic() audio.playMusic("music/menu_loop.ogg") end

return sounds
