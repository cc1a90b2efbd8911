-- The shop between levels: every item with its icon, its rank, the price of the next rank and one line
-- about it, bought with the cash of the current save slot. Closing the shop saves the slot.
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local progress = require("progress")
local catalogue = require("shop_catalogue")
local sounds = require("menu_sounds")
local shopItems = require("shop_items")
local T = widgets.text
local SCREEN = "shop"

local width, height = gui.screenWidth, gui.screenHeight
gui.setBackground("Gui/Backdrop")

local title = widgets.label("", "Gui/Title", width / 2, 24, width / 2, 70)
gui.setTextGradient(title, 0xFFFFE9A8, 0xFFE08A2C)
extras.caption(SCREEN, title, T("shop.title"))
local cashText = widgets.label("", "Gui/Text", 60, 80, 300, 30, -1, -1)
local status = widgets.label("", "Gui/Small", width / 2, height - 136, width / 2, 24)
gui.setTextColor(status, 0xFFFFD0A0)

-- The owned rank (0 when the item was never bought).
local function rankOf(name)
    local ok, rank = pcall(client.getItemRank, name)
    if ok and rank then return rank end
    return 0
end

local rows = {}
local rowTop, rowHeight = 118, 72

local refresh
local function buy(item)
    local rank = rankOf(item.name)
    local next = item.ranks[rank + 2]
    if not next then return end
    local cash = client.getCash()
    if cash < next.price then
        sounds.back()
        extras.caption(SCREEN, status, extras.format("shop.poor", next.price - cash))
        return
    end
    client.setCash(cash - next.price)
    client.setItemRank(item.name, rank + 1, next.value)
    core.trace("progress", "progress: bought " .. item.name .. " rank " .. (rank + 1) .. " for " .. next.price ..
               ", cash " .. client.getCash())
    extras.caption(SCREEN, status, extras.format("shop.bought", T("shop." .. item.name)))
    refresh()
end

for index, item in ipairs(catalogue) do
    local y = rowTop + (index - 1) * rowHeight
    local row = {item = item}
    row.icon = shopItems.iconPanel(item.name, 52, y + 6, 60)
    row.name = widgets.label("", "Gui/Text", 126, y + 4, 380, 28, -1, -1)
    row.about = widgets.label("", "Gui/Small", 126, y + 36, 500, 24, -1, -1)
    gui.setTextColor(row.about, 0xFFE8DCC8)
    row.rank = widgets.label("", "Gui/Small", 640, y + 22, 150, 24, -1, -1)
    row.buy = widgets.button("", 790, y + 6, 190, 56, function() buy(item) end)
    extras.caption(SCREEN, row.name, T("shop." .. item.name))
    extras.caption(SCREEN, row.about, gui.formatText(row.about, T("shop." .. item.name .. ".about"), 500))
    rows[index] = row
end

refresh = function()
    extras.caption(SCREEN, cashText, extras.format("shop.cash", client.getCash()))
    for _, row in ipairs(rows) do
        local rank = rankOf(row.item.name)
        local top = #row.item.ranks - 1
        extras.caption(SCREEN, row.rank, extras.format("shop.rank", rank, top))
        local next = row.item.ranks[rank + 2]
        extras.caption(SCREEN, row.buy.caption, next and extras.format("shop.price", next.price) or T("shop.top"))
    end
end

local function close()
    -- What was bought here stays when a level is tried again (the level restores this copy).
    client.saveGameState()
    if progress.saveCurrent() then
        core.trace("progress", "progress: shop closed, slot " .. progress.currentSlot() .. " saved")
    else
        core.log("shop: closed without a save slot to write")
    end
    gui.loadLayer(extras.take("shopReturn") or "startScreen", 0, 0)
end
widgets.button(T("shop.close"), (width - 320) / 2, height - 100, 320, 64, close)
widgets.onEscape(close)
widgets.trackMouse()

-- The shop always works on a slot: the one chosen, else the one played last time.
progress.resumeLastSlot()
if not progress.currentSlot() then extras.caption(SCREEN, status, T("slots.choosefirst")) end
refresh()
