-- What the shop sells, as pictures: each item's icon for the shop, and what a bought item adds to
-- the restaurant (the waiter's winged shoes, the lightning rod and the patience clock on the wall,
-- a charm on the shelf for every spell made stronger). Pictures are in media/level/level_shop.png
-- (Level/Shop, 64-pixel cells: shoes, lightning rod, clock, shelf) and the spell icons of
-- Level/Spells (one column per spell, in the order of levels.spellOrder).
local levels = require("levels")

local items = {}

local ICON_CELL = {shoes = 0, lightning_rod = 1}
local SPELL_COLUMN = {}
for i, name in ipairs(levels.spellOrder) do SPELL_COLUMN[name] = i - 1 end
local CHARMS = {"speed", "zombify", "raincheck", "tableswap"}

-- The people sheet's rows of the waiter, without and with the shoes.
items.WAITER_ROW, items.SHOD_WAITER_ROW = 5, 8

-- The owned rank (0 when the item was never bought or there is no game state).
function items.rank(name)
    local ok, rank = pcall(client.getItemRank, name)
    return ok and tonumber(rank) or 0
end

-- The material and the texture cell (left, top, right, bottom in 0..1) of an item's icon: the
-- patience item and the four cool-downs show the spell they improve.
function items.icon(name)
    local c = ICON_CELL[name]
    if c then
        return "Level/Shop", c / 4, 0, (c + 1) / 4, 1
    end
    local column = SPELL_COLUMN[name]
    if column then return "Level/Spells", column / 5, 0, (column + 1) / 5, 0.5 end
end

-- An icon panel of 'size' pixels at (x, y) of the parent; nil for an item without one.
function items.iconPanel(name, x, y, size, parent)
    local material, u0, v0, u1, v1 = items.icon(name)
    if not material then return nil end
    local id = gui.createPanel(material, parent or -1)
    gui.setPanelRect(id, x, y, size, size)
    gui.setPanelUVCoords(id, u0, v0, u1, v1)
    return id
end

function items.waiterRow() return items.rank("shoes") > 0 and items.SHOD_WAITER_ROW or items.WAITER_ROW end

-- Puts the bought pieces on the restaurant's wall. still(cells) makes a sprite of single-frame
-- phases ({name, material, x, y, w, h, pivot x, pivot y}) that the level deletes with its layer.
-- Returns the names of what is shown, for the log.
function items.furnish(still, z)
    local shown = {}
    local function piece(material, cellX, cellY, x, y, scale)
        local id = still({{"show", material, cellX, cellY, 64, 64, 32, 32}})
        sprite.scale(id, scale)
        sprite.move(id, x, y, z)
        sprite.show(id, true)
    end
    if items.rank("shoes") > 0 then shown[#shown + 1] = "shoes" end
    if items.rank("lightning_rod") > 0 then
        piece("Level/Shop", 64, 0, 505, 104, 1.1)
        shown[#shown + 1] = "lightning_rod"
    end
    if items.rank("patience") > 0 then
        piece("Level/Shop", 128, 0, 395, 100, 0.9)
        shown[#shown + 1] = "patience"
    end
    local charms = {}
    for _, name in ipairs(CHARMS) do
        if items.rank(name) > 0 then charms[#charms + 1] = name end
    end
    if #charms > 0 then
        for i = 0, math.ceil(#charms / 2) - 1 do piece("Level/Shop", 192, 0, 120 + i * 62, 110, 1) end
        for i, name in ipairs(charms) do
            piece("Level/Spells", SPELL_COLUMN[name] * 64, 0, 97 + (i - 1) * 30, 102, 0.42)
            shown[#shown + 1] = name
        end
    end
    return shown
end

return items
