-- Start-up script of Gravelight Supper, run once in the main Lua state before the window opens.
-- It creates the preferences with their defaults, restores the player's saved ones and sets the
-- globals the framework reads while it starts.

-- Preferences and their defaults. Entries whose key begins with "_" are never saved.
Preferences = {
    graphics = {
        fullScreen = false,
        frameRate = 60,
        -- The view is 1024 x 768; full screen picks the 768-high mode closest to 4:3.
        _resolution = "*1024x768,1024x768",
    },
    audio = {
        masterVolume = 1.0,
        musicVolume = 0.8,
        effectVolume = 1.0,
        -- The volumes before the pause dialog's "sound off" (never saved).
        _musicBeforeOff = 0,
        _effectsBeforeOff = 0,
    },
    -- Values the menu layers hand to one another (never saved).
    _menu = {shopReturn = "startScreen", optionsReturn = "startScreen", nameSlot = 0, deleteSlot = 0,
             slotsFromPlay = false, optionsInLevel = false, endRestaurant = 0},
    core = {
        -- Escape is the game's: it pauses a level and asks before quitting on the start screen.
        _escapeQuits = false,
        _spaceMarksLog = false,
        -- Players see a short note when a script fails; --dev=1 shows the errors in full.
        _friendlyErrors = true,
    },
    player = {
        name = "",
        slot = 0,   -- the save slot played last; 0 for none
    },
    -- What the level layers tell each other during a run (never saved).
    level = {
        _templates = false,        -- the guest templates are in the game
        _endCode = 0,              -- how the last level ended, for its result dialog
        _autoplay = false,         -- the last level was played by the computer
        _startedFromOption = false,  -- --level=R-N has been followed
        _hints = "",               -- the one-time hints the slot has shown (scriptLib/hints.lua)
    },
}

-- The saved preferences are a Lua program that replays every entry through preferences.writePref
-- (there is none on the very first run). A damaged or foreign file must neither reach the
-- libraries nor hang the start: it runs with that one function, without the string methods, as
-- source only, and is stopped after a bounded number of instructions (a saved file of 1 MiB
-- needs well under a million).
local function restorePreferences(text)
    if text:byte(1) == 27 then return false, "could not be read: a compiled chunk" end
    local chunk, err = loadstring(text, "prefs.txt")
    if not chunk then return false, "could not be read: " .. tostring(err) end
    setfenv(chunk, { preferences = { writePref = preferences.writePref } })
    local stringMethods = getmetatable("")
    local methods = stringMethods.__index
    stringMethods.__index = nil
    debug.sethook(function() error("stopped: it runs too long", 2) end, "", 10000000)
    local ok, runError = pcall(chunk)
    debug.sethook()
    stringMethods.__index = methods
    if not ok then return false, "could not be restored: " .. tostring(runError) end
    return true
end

local saved = core.userFileExists("prefs.txt", false) and core.loadUserFile("prefs.txt", false) or ""
if saved ~= "" then
    local ok, err = restorePreferences(saved)
    if not ok then core.log("Error: prefs.txt " .. err) end
end

-- Window caption.
title = "Gravelight Supper"

-- The menus' materials, fonts and pictures, and the bundled font.
resource.addMediaDir("gui", "General")
resource.addMediaDir("fonts", "General")
resource.addMediaDir("sprites", "General")
resource.addMediaDir("level", "General")

-- Splash screen: its own resource group, shown while the rest starts and dropped afterwards.
resource.addMediaDir("splash", "Splash")
initMedia = "Splash"
splashScreen = "Splash/Screen"
splashScreenWidth = 512
splashScreenHeight = 384

-- The first layer.
startScreen = "startScreen"
startGroup = 0
startLayer = 0
