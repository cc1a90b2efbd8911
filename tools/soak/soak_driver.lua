-- Keeps a soak of the bundled game going without knowing its scripts: a dialog is closed a few
-- frames after it opens (random clicks must not end the run through a quit dialog; a closed dialog
-- leads back to the menus), and the frame count goes to the log for tools/soak.sh.
local frame, closeAt = 0, nil
gui.attachHandler(-1, gui.EVENT_TYPE_SHOW_DIALOG, function() closeAt = frame + 3 end)
gui.attachHandler(-1, gui.EVENT_TYPE_HIDE_DIALOG, function() closeAt = nil end)
gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()
    frame = frame + 1
    if closeAt and frame >= closeAt then
        closeAt = nil
        gui.endDialog(0, "soak")
    end
    if frame % 1000 == 0 then core.log("soak: frame " .. frame) end
end)
core.log("soak: driver started")
