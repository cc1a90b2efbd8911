-- The level's pictures as sprites: items and icons, people, effects, the level's buttons. Every
-- sprite made here is remembered and deleted with the layer (art.deleteAll). One per layer:
--
--   local art = require("level_sprites").new(ctx)   -- ctx: {scale, Z = {ICONS = z}, after, dur}
local M = {}

local PERSON_SCALE = 1.15

local ITEM_CELLS = {
    menu = {0, 0}, p4 = {1, 0}, p3 = {2, 0}, p2 = {3, 0}, p1 = {4, 0}, p0 = {5, 0}, dirty = {6, 0}, cloche = {7, 0},
    order = {0, 1}, number = {1, 1}, happy = {2, 1}, angry = {3, 1}, laughing = {4, 1}, skull = {5, 1},
    shield = {6, 1}, arrow = {7, 1},
    s0 = {1, 3}, s1 = {2, 3}, s2 = {3, 3}, s3 = {4, 3}, s4 = {5, 3}, s5 = {6, 3},
}

-- The columns of the effects sheet; the selectable ring is column 7.
local EFFECT = {speed = 0, zombify = 1, patience = 2, raincheck = 3, tableswap = 4, frightened = 5, cured = 6,
                ring = 7}

local function item(name, column, row) return {name, "Level/Items", column * 64, row * 64, 64, 64, 32, 32} end

function M.new(ctx)
    local art = {}
    local sprites = {}   -- every sprite the level made, deleted with the layer

    function art.newSprite()
        local id = sprite.create()
        sprites[#sprites + 1] = id
        return id
    end

    function art.deleteAll()
        for _, id in ipairs(sprites) do sprite.delete(id) end
        sprites = {}
    end

    -- A sprite with one single-frame phase per entry of cells: {name, material, x, y, w, h, px, py}.
    function art.stillSprite(cells)
        local id = art.newSprite()
        for _, c in ipairs(cells) do
            local phase = sprite.addPhase(id, c[1], 1, sprite.CYCLE)
            sprite.addFrame(id, phase, c[2], c[3], c[4], c[5], c[6], c[7], c[8])
        end
        return id
    end

    function art.itemSprite(names, scale)
        local cells = {}
        for _, name in ipairs(names) do
            local c = ITEM_CELLS[name]
            cells[#cells + 1] = item(name, c[1], c[2])
        end
        local id = art.stillSprite(cells)
        sprite.scale(id, scale)
        return id
    end

    -- A person of the people sheet (row): standing and walking.
    function art.personSprite(row)
        local id = art.newSprite()
        local idle = sprite.addPhase(id, "idle", 1, sprite.CYCLE)
        sprite.addFrame(id, idle, "Level/People", 0, row * 48, 32, 48, 16, 46)
        local walk = sprite.addPhase(id, "walk", 6 / ctx.scale, sprite.CYCLE)
        sprite.addFrame(id, walk, "Level/People", 32, row * 48, 32, 48, 16, 46)
        sprite.addFrame(id, walk, "Level/People", 64, row * 48, 32, 48, 16, 46)
        sprite.scale(id, PERSON_SCALE)
        return id
    end

    -- A two-frame effect of the effects sheet, or the selectable ring.
    function art.effectSprite(name, scale)
        local id = art.newSprite()
        local phase = sprite.addPhase(id, "play", 4, sprite.CYCLE)
        for row = 0, 1 do sprite.addFrame(id, phase, "Level/Effects", EFFECT[name] * 64, row * 64, 64, 64, 32, 32) end
        sprite.scale(id, scale or 1)
        return id
    end

    -- An effect shown for a moment at a place.
    function art.flash(name, x, y, scale)
        local id = art.effectSprite(name, scale)
        sprite.move(id, x, y, ctx.Z.ICONS + 2)
        sprite.show(id, true)
        ctx.after(ctx.dur(1.6), function() sprite.show(id, false) end)
    end

    -- A sprite of the level's buttons and icons: names are {phase name, column}.
    function art.uiSprite(names, scale)
        local cells = {}
        for i, name in ipairs(names) do cells[i] = {name[1], "Level/Ui", name[2] * 64, 0, 64, 64, 32, 32} end
        local id = art.stillSprite(cells)
        sprite.scale(id, scale)
        return id
    end

    return art
end

return M
