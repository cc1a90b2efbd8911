-- A layer the fuzzer loads on other screens and as a dialog. It builds a little, then ends itself
-- in one of the ways a layer can end itself (or stays), so those paths run while the fuzzer goes on.
local text = gui.createText("Gui/Text")
gui.setTextCaption(text, "child")
gui.getButtonAt(10, 10)
local panel = gui.createPanel("Gui/Button")

gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()
    local way = core.getToken() % 5
    core.log("fuzz child ends: way " .. way)
    if way == 0 then
        gui.exitLayer()
    elseif way == 1 then
        gui.exitScreen()
    elseif way == 2 then
        gui.endDialog(1, "fuzz")
    elseif way == 3 then
        gui.deletePanel(panel)
        gui.deleteText(text)
    end
    gui.detachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER)
end)
