-- Buttons, labels and translated texts for the menu layers. Each layer that requires this gets
-- its own copy (one Lua state per layer), so the button table below belongs to that layer.
local widgets = {}
local sounds = require("menu_sounds")

-- The text for a translation key; the key itself when there is no dictionary entry.
function widgets.text(key)
    if core and core.getTranslation then
        local text, found = core.getTranslation(key)
        if found then return text end
    end
    return key
end

-- A text element centred on x (or left-aligned when align is -1), in pixels of the parent.
function widgets.label(caption, font, x, y, width, height, parent, align)
    local id = gui.createText(font, parent or -1)
    gui.setTextRect(id, x, y, width, height)
    gui.setTextAlignment(id, align or 0)
    -- The font has no glyph for the space; give it a third of the character height.
    local _, charHeight = gui.getTextFont(id)
    gui.setTextSpaceWidth(id, charHeight / 3)
    gui.setTextCaption(id, caption)
    return id
end

local buttons = {}   -- element id (face or caption) -> button
local hovered = nil

local function setLook(button, material)
    if button.look ~= material then
        button.look = material
        gui.setPanelMaterial(button.face, material)
    end
end

local function hover(button)
    if hovered == button then return end
    if hovered then setLook(hovered, "Gui/Button") end
    hovered = button
    if button then
        setLook(button, "Gui/ButtonHover")
        sounds.hover()
    end
end

local function onClick(id, x, y, buttonsNow, buttonsBefore)
    local button = buttons[id]
    if not button then return end
    local leftNow = core.bitTest(buttonsNow, 0)
    local leftBefore = core.bitTest(buttonsBefore, 0)
    if leftNow and not leftBefore then
        button.pressed = true
        setLook(button, "Gui/ButtonDown")
    elseif leftBefore and not leftNow and button.pressed then
        button.pressed = false
        setLook(button, "Gui/ButtonHover")
        sounds.click()
        button.action(button)
    end
end

-- A button face with a centred caption; action(button) runs when the left button is released
-- over it after being pressed over it.
function widgets.button(caption, x, y, width, height, action, parent)
    local face = gui.createPanel("Gui/Button", parent or -1)
    gui.setPanelRect(face, x, y, width, height)
    -- The caption's box covers the right half of the face only: it is centred on its left edge,
    -- and must not reach beyond the face, or clicks beside the button would hit it.
    local caption = widgets.label(caption, "Gui/Text", width / 2, (height - 26) / 2, width / 2, 26, face)
    local button = {face = face, caption = caption, action = action, look = "Gui/Button"}
    buttons[face] = button
    buttons[caption] = button
    gui.attachHandler(face, gui.EVENT_TYPE_MOUSE_CLICK, onClick)
    gui.attachHandler(caption, gui.EVENT_TYPE_MOUSE_CLICK, onClick)
    return button
end

-- The hover look of the button under the mouse as it stands now (the mouse need not move).
function widgets.refreshHover()
    local x, y = gui.getMousePos()
    hover(buttons[gui.getButtonAt(x, y)])
end

-- Opens a dialog. While it is open this layer gets no mouse moves, so its hover look goes now,
-- and comes back (under the mouse as it is then) when the dialog ends.
function widgets.startDialog(name)
    hover(nil)
    for _, button in pairs(buttons) do
        button.pressed = false
        setLook(button, "Gui/Button")
    end
    gui.startDialog(name)
end

-- Hover looks follow the mouse; releasing the button elsewhere cancels a press. Layer-wide
-- handlers get -1 as element id, so they ask for the element under the mouse themselves.
-- A layer has one handler per event, so a layer that wants to hear of its dialog's end gives its
-- function here (called with the result and the text) instead of attaching one of its own.
local dialogEnded = nil
function widgets.onDialogEnd(action) dialogEnded = action end

function widgets.trackMouse()
    widgets.refreshHover()
    gui.attachHandler(-1, gui.EVENT_TYPE_END_DIALOG, function(id, result, text)
        widgets.refreshHover()
        if dialogEnded then dialogEnded(result, text) end
    end)
    gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_MOVE, function(id, x, y) hover(buttons[gui.getButtonAt(x, y)]) end)
    gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_CLICK, function(id, x, y, buttonsNow, buttonsBefore)
        -- A layer's own use of every click (sliders, say), since a layer has one such handler.
        if widgets.onLayerClick then widgets.onLayerClick(x, y, buttonsNow, buttonsBefore) end
        if not core.bitTest(buttonsNow, 0) then
            local under = buttons[gui.getButtonAt(x, y)]
            for _, button in pairs(buttons) do
                if button.pressed and button ~= under then
                    button.pressed = false
                    setLook(button, "Gui/Button")
                end
            end
        end
    end)
end

-- An icon of the level's interface sheet (Level/Ui: eight 64-pixel cells in a row — pause, play,
-- star empty, star full, lock, heart, coin, arrow) as a panel, so that it shows above other panels.
function widgets.uiIcon(cell, x, y, size, parent)
    local id = gui.createPanel("Level/Ui", parent or -1)
    gui.setPanelRect(id, x, y, size, size)
    gui.setPanelUVCoords(id, cell / 8, 0, (cell + 1) / 8, 1)
    return id
end

-- A framed box (border panel) centred on the screen, with its fill and frame pieces.
function widgets.frame(width, height, parent)
    local box = gui.createBorderPanel("Gui/DialogFill", "Gui/DialogFrame", parent or -1)
    gui.setBorderPanelRect(box, (gui.screenWidth - width) / 2, (gui.screenHeight - height) / 2, width, height)
    gui.setBorderPanelBorderSize(box, 16, 16, 16, 16)
    local a, b = 1 / 3, 2 / 3
    gui.setBorderPanelBorderTopLeftUVCoords(box, 0, 0, a, a)
    gui.setBorderPanelBorderTopUVCoords(box, a, 0, b, a)
    gui.setBorderPanelBorderTopRightUVCoords(box, b, 0, 1, a)
    gui.setBorderPanelBorderLeftUVCoords(box, 0, a, a, b)
    gui.setBorderPanelBorderRightUVCoords(box, b, a, 1, b)
    gui.setBorderPanelBorderBottomLeftUVCoords(box, 0, b, a, 1)
    gui.setBorderPanelBorderBottomUVCoords(box, a, b, b, 1)
    gui.setBorderPanelBorderBottomRightUVCoords(box, b, b, 1, 1)
    return box
end

-- A dialog layer's common part: the shade over the screens below, the framed box, its title and
-- its message (word-wrapped to the box). Returns the box.
function widgets.dialog(titleKey, textKey, width, height)
    local shade = gui.createPanel("Gui/Shade")
    gui.setPanelRect(shade, 0, 0, 1, 1, false)
    -- The box is the shade's child: siblings overlap in the order of their names, children are
    -- always drawn above their parent.
    local box = widgets.frame(width, height, shade)
    widgets.label(widgets.text(titleKey), "Gui/Text", width / 2, 28, width / 2, 30, box)
    local message = widgets.label("", "Gui/Small", 32, 80, width - 64, height - 160, box, -1)
    gui.setTextColor(message, 0xFFE8DCC8)
    gui.setTextCaption(message, gui.formatText(message, widgets.text(textKey), width - 64))
    widgets.trackMouse()
    return box
end

-- Escape does what the screen's way back does (a layer has one key handler, so a layer that reads
-- other keys handles Escape itself).
function widgets.onEscape(action)
    gui.attachHandler(-1, gui.EVENT_TYPE_KEY_PRESS, function(_, character, key)
        if key == 27 then action() end
    end)
end

-- A dialog that asks: Yes ends it with (1, "yes") after running yes (if given), No and Escape
-- with (0, "no").
function widgets.confirm(titleKey, textKey, width, height, yes)
    local box = widgets.dialog(titleKey, textKey, width, height)
    local buttonWidth = math.min(200, width / 2 - 40)
    widgets.button(widgets.text("dialog.yes"), width / 2 - buttonWidth - 12, height - 88, buttonWidth, 56, function()
        gui.endDialog(1, "yes")
        if yes then yes() end
    end, box)
    widgets.button(widgets.text("dialog.no"), width / 2 + 12, height - 88, buttonWidth, 56, function()
        gui.endDialog(0, "no")
    end, box)
    widgets.onEscape(function() gui.endDialog(0, "no") end)
    return box
end

return widgets
