-- Start-up script of the sprite benchmark: a 1024 x 768 window (run.sh starts it with --unpaced=1,
-- so frames are not paced), no saved preferences, the sprite sheets of the bundled media, and the
-- benchmark's layer.
Preferences = {
    graphics = {
        fullScreen = false,
        _force_resolution = "1024x768",
    },
}

title = "spritebench"
resource.addMediaDir("sprites", "General")

startScreen = "spritebench"
startGroup = 0
startLayer = 0
