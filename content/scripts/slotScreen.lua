-- The three save slots: choose one to play it (on to the map), start a new game in an empty one
-- (the player types a name), delete one after a question. The chosen slot's game goes into the
-- client's game state. A slot whose save cannot be read starts fresh and the screen says so; Play
-- or Shop then go on with it.
local widgets = require("menu_widgets")
local extras = require("menu_extras")
local progress = require("progress")
local T = widgets.text
local SCREEN = "slots"

local width, height = gui.screenWidth, gui.screenHeight
gui.setBackground("Gui/Backdrop")
require("menu_sounds").menuMusic()

local title = widgets.label("", "Gui/Title", width / 2, 60, width / 2, 70)
gui.setTextGradient(title, 0xFFFFE9A8, 0xFFE08A2C)
extras.caption(SCREEN, title, T("slots.title"))

local message = widgets.label("", "Gui/Small", 112, 560, width - 224, 60, -1, -1)
gui.setTextColor(message, 0xFFFFD0A0)
local function say(text)
    extras.caption(SCREEN, message, gui.formatText(message, text, width - 224))
end

local rowWidth, rowHeight = 600, 84
local left = (width - rowWidth - 190) / 2
local rows = {}

-- What a slot button says: the player, where they are and their cash, or that it is free.
local function describe(slot)
    local state, status = progress.read(slot)
    local current = progress.currentSlot() == slot
    if current then state = progress.capture() end
    if status == "empty" and not current then return extras.format("slots.empty", slot), false end
    if status ~= "ok" and not current then return extras.format("slots.unreadable", slot), true end
    local name = state.name ~= "" and state.name or T("slots.noname")
    local restaurant, found = core.getTranslation("restaurant." .. state.restaurant .. ".title")
    if not found then restaurant = extras.format("scores.restaurant", state.restaurant) end
    local text = extras.format("slots.used", slot, name, restaurant, state.level, state.cash)
    if current then text = "> " .. text .. " <" end
    return text, true
end

local refresh

-- The message for a save that cannot be used, telling whether a backup is kept.
local function unusable(status, slot)
    local text = extras.format(status == "newer" and "slots.newer" or "slots.damaged", slot)
    if core.userFileExists(progress.backupName(slot)) then text = text .. " " .. T("slots.backup") end
    return text
end

local function choose(slot)
    local state, status = progress.read(slot)
    if status == "empty" then
        extras.hand("nameSlot", slot)
        widgets.startDialog("nameEntry")
        return
    end
    progress.apply(state, slot)
    if status == "ok" then
        core.trace("progress", "progress: slot " .. slot .. " loaded: " .. progress.encode(state):gsub("\n", "; "))
        gui.loadLayer("levelChoice", 0, 0)
        return
    else
        -- The file stays as it is until the fresh game is saved; the backup is never touched.
        core.trace("progress", "progress: slot " .. slot .. " is " .. status .. "; fresh game")
        say(unusable(status, slot))
    end
    refresh()
end

for slot = 1, progress.SLOTS do
    local y = 170 + (slot - 1) * (rowHeight + 24)
    local row = {}
    row.button = widgets.button("", left, y, rowWidth, rowHeight, function() choose(slot) end)
    -- Two lines fit the face; the caption box is widened to the whole face.
    extras.rect(row.button.caption, rowWidth / 2, 12, rowWidth - 40, rowHeight - 24)
    row.delete = widgets.button("", left + rowWidth + 30, y + 14, 160, rowHeight - 28, function()
        extras.hand("deleteSlot", slot)
        widgets.startDialog("slotDelete")
    end)
    rows[slot] = row
end

refresh = function()
    for slot, row in ipairs(rows) do
        local text, used = describe(slot)
        extras.caption(SCREEN, row.button.caption, gui.formatText(row.button.caption, text, rowWidth - 40))
        extras.caption(SCREEN, row.delete.caption, used and T("slots.delete") or "")
        gui.setPanelTransparent(row.delete.face, not used)
        row.used = used
    end
end

local bottom, buttonWidth, gap = height - 110, 260, 20
local function bottomButton(i, key, action)
    widgets.button(T(key), (width - 3 * buttonWidth - 2 * gap) / 2 + (i - 1) * (buttonWidth + gap), bottom,
                   buttonWidth, 64, action)
end
bottomButton(1, "slots.play", function()
    if progress.currentSlot() then gui.loadLayer("levelChoice", 0, 0) else say(T("slots.choosefirst")) end
end)
bottomButton(2, "slots.shop", function()
    if progress.currentSlot() then
        extras.hand("shopReturn", "slotScreen")
        gui.loadLayer("shop", 0, 0)
    else
        say(T("slots.choosefirst"))
    end
end)
local function back() gui.loadLayer("startScreen", 0, 0) end
bottomButton(3, "dialog.back", back)
widgets.onEscape(back)
widgets.trackMouse()

widgets.onDialogEnd(function(result, text)
    if result ~= 1 then return end
    local kind, slot, rest = text:match("^(%a+) (%d) ?(.*)$")
    slot = tonumber(slot)
    if kind == "name" then
        local state = progress.fresh(rest)
        progress.apply(state, slot)
        if progress.write(slot, state) then
            core.trace("progress", "progress: slot " .. slot .. " created for " .. rest)
            gui.loadLayer("levelChoice", 0, 0)
            return
        else
            say(T("slots.savefailed"))
        end
    elseif kind == "delete" then
        progress.delete(slot)
        if progress.currentSlot() == slot then
            client.clearGameState()
            client.setSlot(0)
            preferences.writePref("player.slot", 0)
        end
        core.trace("progress", "progress: slot " .. slot .. " deleted")
        say(extras.format("slots.deleted", slot))
    end
    refresh()
end)

-- The slot played last time comes back by itself.
local resumed = progress.resumeLastSlot()
if resumed and resumed ~= "ok" then
    say(unusable(resumed, tonumber(preferences.readPref("player.slot"))))
elseif extras.take("slotsFromPlay") == true and not progress.currentSlot() then
    say(T("slots.pick"))
end
refresh()
