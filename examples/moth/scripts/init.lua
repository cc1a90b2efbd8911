-- Start-up script of the example game: its preferences, its media and its one layer.
Preferences = {
    graphics = { fullScreen = false, _resolution = "1024x768" },
    core = { _escapeQuits = true },
}
resource.addMediaDir("fonts", "General")
title = "Moth and Lantern"
startScreen = "night"
