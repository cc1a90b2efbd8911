-- Start-up script of the script-API fuzzer: the bundled media, no frame pacing, and the fuzzing
-- layer first. tools/fuzz_api.sh stages this folder beside the built game's media.
Preferences = {
    graphics = { fullScreen = false, frameRate = 1000 },
    audio = { masterVolume = 0.0, musicVolume = 0.0, effectVolume = 0.0 },
    core = { _escapeQuits = false },
}

title = "Script API fuzz"
resource.addMediaDir("gui", "General")
resource.addMediaDir("fonts", "General")
resource.addMediaDir("sprites", "General")
resource.addMediaDir("level", "General")
resource.addMediaDir("splash", "Splash")

startScreen = "fuzz"
startGroup = 0
startLayer = 0
