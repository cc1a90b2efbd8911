-- Start-up script of the sprite benchmark: a 1024 x 768 window, no frame pacing (a frame rate
-- above 100000 makes the frame duration smaller than the pacer's threshold), no saved
-- preferences, the sprite sheets of the bundled media, and the benchmark's layer.
Preferences = {
    graphics = {
        fullScreen = false,
        frameRate = 200000,
        _force_resolution = "1024x768",
    },
}

title = "spritebench"
resource.addMediaDir("sprites", "General")

startScreen = "spritebench"
startGroup = 0
startLayer = 0
