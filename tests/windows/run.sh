#!/bin/bash
# The Windows build under Wine: the cross-built unit tests, then the packaged game itself.
#
#   tests/windows/run.sh ZIP [UNIT_TEST_DIR]
#
# ZIP is the package tools/build-windows.sh made; UNIT_TEST_DIR holds the cross-built test_*.exe
# (build-windows/tests; skipped when not given). Needs a display (the test command runs it under
# Xvfb). Every file goes into one temporary folder: the Wine prefix, whose user folders are made
# real folders there (Wine would link them to $HOME), and a copy of the package per test.
# Prints one line per test and "N passed, N failed" at the end; exits 1 when any failed.
# ZEM_WINDOWS_TESTS=PATTERN runs only the tests whose function names match (grep -E).
# ZEM_WINDOWS_FOLDERS=COMPANY/TITLE: the user folders the package's game is built to use (default
# the bundled game's, FerngroveStudio/GravelightSupper); for another, no test may leave the
# bundled game's folders behind.
set -uo pipefail
[ -f "${1:-}" ] || { echo "usage: tests/windows/run.sh ZIP [UNIT_TEST_DIR]" >&2; exit 2; }
ZIP=$(realpath "$1")
UNIT_DIR=${2:+$(realpath "$2")}
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINE" ] || { echo "windows tests: no $WINE (tools/setup.sh installs wine64)" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "windows tests: no DISPLAY (run under xvfb-run)" >&2; exit 1; }

T=$(mktemp -d)
export HOME=$T/home WINEPREFIX=$T/prefix WINEDEBUG=-all
# No prompts to install Wine's .NET and browser engine.
export WINEDLLOVERRIDES="mscoree,mshtml="
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} ZEM_UNATTENDED=1
cleanup() {
    "$WINESERVER" -k 2>/dev/null
    rm -rf "$T"
}
trap cleanup EXIT
mkdir -p "$HOME"

"$WINE" wineboot -i >"$T/wineboot.log" 2>&1 || { cat "$T/wineboot.log"; exit 1; }
WUSER=$WINEPREFIX/drive_c/users/$(id -un)
for link in "$WUSER"/*; do
    if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
done
# Where the game keeps its files: the log and crash reports in Documents, the user files in the
# local application data.
FOLDERS=${ZEM_WINDOWS_FOLDERS:-FerngroveStudio/GravelightSupper}
GAME_DOCS=$WUSER/Documents/$FOLDERS
GAME_DATA=$WUSER/AppData/Local/$FOLDERS

mkdir -p "$T/package" && (cd "$T/package" && unzip -q "$ZIP")
PKG=$(find "$T/package" -mindepth 1 -maxdepth 1 -type d | head -1)
EXE=$(basename "$(find "$PKG" -maxdepth 1 -name '*.exe' | head -1)")

passed=0 failed=0 failures=()
FAIL=
fail() { echo "    $*"; FAIL=1; }
# expect_in FILE TEXT: the file holds the text.
expect_in() { grep -qF -- "$2" "$1" 2>/dev/null || fail "\"$2\" not in ${1#$T/}"; }
expect_not_in() { ! grep -qF -- "$2" "$1" 2>/dev/null || fail "\"$2\" in ${1#$T/}"; }

# A fresh game folder for each test: the package (hard links) with the test's own scripts
# written over it, and no user files left from the test before.
GAME=
fresh_game() {
    rm -rf "$T/game" "$GAME_DOCS" "$GAME_DATA"
    cp -al "$PKG" "$T/game"
    GAME=$T/game
}
write_script() {  # name text
    rm -f "$GAME/scripts/$1"
    printf '%s' "$2" >"$GAME/scripts/$1"
}
# run_game SECONDS ARGS...: runs the game in its folder, with the variables of GAME_ENV added;
# stdout and stderr in $T/out, $T/err, the exit status in $STATUS.
STATUS=
GAME_ENV=()
run_game() {
    local seconds=$1; shift
    (cd "$GAME" && env "${GAME_ENV[@]}" timeout -k 10 "$seconds" "$WINE" "./$EXE" "$@" >"$T/out" 2>"$T/err")
    STATUS=$?
}
expect_status() {
    [ "$STATUS" = "$1" ] && return
    fail "exit status $STATUS, expected $1; standard error:"
    sed 's/^/      /' "$T/err" | tail -20
    echo "    the end of app.log:"
    tail -15 "$GAME_DOCS/app.log" 2>&1 | sed 's/^/      /'
}

run_test() {  # name function
    [ -z "${ZEM_WINDOWS_TESTS:-}" ] || grep -qE -- "$ZEM_WINDOWS_TESTS" <<<"$2" || return 0
    FAIL=
    local start=$SECONDS
    echo "-- $1"
    "$2"
    if [ -z "$FAIL" ]; then
        passed=$((passed + 1)); echo "   ok ($((SECONDS - start)) s)"
    else
        failed=$((failed + 1)); failures+=("$1"); echo "   FAILED ($((SECONDS - start)) s)"
    fi
}

# --- the cross-built unit tests --------------------------------------------------------------
unit_tests() {
    local exe ran=0
    for exe in "$UNIT_DIR"/test_*.exe; do
        [ -e "$exe" ] || continue
        ran=1
        # The tests find their DLLs beside them; the package has them all.
        cp -n "$PKG"/*.dll "$(dirname "$exe")/" 2>/dev/null
        if (cd "$T" && timeout -k 10 600 "$WINE" "$exe" --gtest_brief=1 >"$T/unit.out" 2>&1); then
            grep -E '^\[  PASSED  \]' "$T/unit.out" | sed "s/^/    $(basename "$exe"): /"
        else
            fail "$(basename "$exe") failed:"; grep -E '^\[  FAILED  \]|Failure|error' "$T/unit.out" | head -40 | sed 's/^/      /'
        fi
    done
    [ $ran = 1 ] || fail "no test_*.exe in $UNIT_DIR"
}

# --- the packaged game -----------------------------------------------------------------------
help_and_version() {
    fresh_game
    run_game 60 --help
    expect_status 0
    expect_in "$T/out" "--frames=N"
    expect_in "$T/out" "--fixed-delta=SECONDS"
    run_game 60 --version
    expect_status 0
    expect_in "$T/out" "$(basename "$PKG" | sed 's/^.*-\([0-9][0-9.]*\)-windows-x64$/\1/')"
}

startup_to_the_first_frames() {
    fresh_game
    run_game 180 --frames=120 --screenshot='C:\shot.png'
    expect_status 0
    local log=$GAME_DOCS/app.log
    [ -f "$log" ] || { fail "no app.log in the Windows documents folder ($GAME_DOCS)"; return; }
    expect_in "$log" "Quitting after 120 frames"
    expect_not_in "$log" "Failed to load the engine plug-in"
    [ -f "$GAME_DATA/prefs.txt" ] || fail "no prefs.txt in the local application data ($GAME_DATA)"
    if [ "$FOLDERS" != FerngroveStudio/GravelightSupper ]; then
        [ ! -e "$WUSER/Documents/FerngroveStudio" ] && [ ! -e "$WUSER/AppData/Local/FerngroveStudio" ] ||
            fail "the bundled game's user folders were made"
    fi
    [ -s "$WINEPREFIX/drive_c/shot.png" ] || fail "no screenshot"
    rm -f "$WINEPREFIX/drive_c/shot.png"
}

first_evening_by_autoplay() {
    fresh_game
    run_game 600 --level=1-1 --autoplay=1 --fixed-delta=0.05
    expect_status 0
    expect_in "$GAME_DOCS/app.log" "level result: "
    expect_in "$GAME_DOCS/app.log" " won, "
    expect_in "$GAME_DATA/prefs.txt" 'p("graphics.fullScreen",false)'  # saved at the end
}

PREFS='Preferences = { graphics = { fullScreen = false }, player = { name = "Ada" } }
'
# A save slot written by one run and read back whole by the next; an unknown slot reads as
# missing. (The autoplay never writes into a player's slot, so a script does it here.)
slot_saved_and_read_back() {
    fresh_game
    write_script init.lua "$PREFS"'
local slot = core.loadUserFile("slot1.sav", false)
if slot == "" then
    local body = "gravelight save 1\nname Zoë\ncash 350\n"
    core.log(core.saveUserFile("slot1.sav", body, false) and "slot saved" or "slot not saved")
else
    core.log("slot read: " .. slot:gsub("\n", "|"))
end
core.log("missing slot: [" .. core.loadUserFile("slot9.sav", false) .. "]")
'
    run_game 120 --frames=2
    expect_status 0
    expect_in "$GAME_DOCS/app.log" "slot saved"
    [ -f "$GAME_DATA/slot1.sav" ] || fail "no slot1.sav in $GAME_DATA"
    run_game 120 --frames=2
    expect_status 0
    expect_in "$GAME_DOCS/app.log" "slot read: gravelight save 1|name Zoë|cash 350|"
    expect_in "$GAME_DOCS/app.log" "missing slot: []"
}

nuke_takes_the_crash_path() {
    fresh_game
    write_script init.lua "$PREFS"'core.sbv(2015)
core.log("the soup is boiling over")
core.nuke()
core.log("never reached")
'
    run_game 120
    expect_status 255
    expect_in "$T/err" "A severe error has happened !"
    expect_in "$T/err" "the soup is boiling over"
    local reports=("$GAME_DOCS"/crashes/*.txt)
    if [ ! -f "${reports[0]}" ]; then
        fail "no crash report in $GAME_DOCS/crashes: $(ls "$GAME_DOCS/crashes" 2>&1)"
    else
        expect_in "${reports[0]}" "Build number: 2015"
        expect_in "${reports[0]}" "the soup is boiling over"
    fi
    local dumps=("$GAME_DOCS"/crashes/*.dmp)
    [ -s "${dumps[0]}" ] && [ "$(head -c 4 "${dumps[0]}")" = MDMP ] || fail "no minidump (MDMP) beside the report"
    expect_in "$GAME_DATA/prefs.txt" 'p("player.name","Ada")'
    expect_not_in "$GAME_DOCS/app.log" "never reached"
}

# Generation k of the file a script saves over and over (as the Linux save-kill test does).
generation() {
    local k=$1
    printf 'gen %d\n' "$k"
    head -c $((1000 + k * 7919 % 150000)) /dev/zero | tr '\0' "$(printf "\\$(printf '%03o' $((65 + k % 26)))")"
    printf '\nend %d' "$k"
}
save_killed_leaves_the_old_file_whole() {
    fresh_game
    write_script init.lua 'Preferences = { graphics = { fullScreen = false, frameRate = 1000 } }
startScreen = "saver"
startGroup = 0
startLayer = 0
'
    write_script saver.lua '
local function content(k)
    return "gen " .. k .. "\n" .. string.rep(string.char(65 + k % 26), 1000 + k * 7919 % 150000) .. "\nend " .. k
end
local old = core.loadUserFile("kill.dat", false)
local k = tonumber(old:match("^gen (%d+)\n")) or 0
gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()
    for _ = 1, 4 do
        k = k + 1
        if not core.saveUserFile("kill.dat", content(k), false) then core.log("save failed " .. k) end
        if k % 20 == 0 then core.log("saved generation " .. k) end
    end
end)
core.log("saver started at generation " .. k)
'
    local seen=0 i pid waited k
    for i in 1 2 3 4 5 6; do
        (cd "$GAME" && exec "$WINE" "./$EXE" --frames=1000000 >"$T/out" 2>"$T/err") &
        pid=$!
        # Killed once it saves, at a different moment each time.
        for waited in $(seq 1 600); do
            grep -q "saved generation" "$GAME_DOCS/app.log" 2>/dev/null && break
            sleep 0.1
        done
        sleep "0.$((i * 137 % 10))"
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        "$WINESERVER" -k 2>/dev/null  # no half-gone process keeps the file open
        "$WINESERVER" -w 2>/dev/null
        k=$(head -c 40 "$GAME_DATA/kill.dat" 2>/dev/null | sed -n '1s/^gen \([0-9]*\)$/\1/p')
        if [ -z "$k" ] || ! cmp -s <(generation "$k") "$GAME_DATA/kill.dat"; then
            fail "kill $i: kill.dat is not one whole generation ($(wc -c <"$GAME_DATA/kill.dat" 2>&1) bytes)"
            return
        fi
        [ "$k" -ge "$seen" ] || fail "kill $i: generation $k came back after $seen"
        seen=$k
        rm -f "$GAME_DOCS/app.log"
    done
    [ "$seen" -gt 0 ] || fail "nothing saved"
    # The lock of the copy that was killed stays (the next start takes it over); nothing else may.
    ls "$GAME_DATA" | grep -v -e '^kill\.dat$' -e '^running\.lock$' | grep -q . &&
        fail "files left beside kill.dat: $(ls "$GAME_DATA")"
    return 0
}

# The shell's "open" reaches Wine's browser launcher, which runs the first of its handlers found
# on PATH: a fake one records what it was given.
url_opened_through_the_handler() {
    fresh_game
    mkdir -p "$T/bin"
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s"\n' "$T/opened" >"$T/bin/xdg-open"
    chmod +x "$T/bin/xdg-open"
    rm -f "$T/opened"
    write_script init.lua "$PREFS"'core.openURL("https://example.org/menu?dish=soup")
core.openURL("ftp://example.org/not-this")
'
    GAME_ENV=(PATH="$T/bin:$PATH")
    run_game 120 --frames=2
    GAME_ENV=()
    expect_status 0
    for waited in $(seq 1 50); do [ -s "$T/opened" ] && break; sleep 0.1; done
    expect_in "$T/opened" "https://example.org/menu?dish=soup"
    expect_not_in "$T/opened" "ftp://"
    expect_in "$GAME_DOCS/app.log" "Refused to open ftp://example.org/not-this"
}

# With no language chosen before, the user's locale picks it: German from Wine's LC_ALL/LANG.
language_from_the_locale() {
    fresh_game
    GAME_ENV=(LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8)
    run_game 120 --frames=30
    expect_status 0
    expect_in "$GAME_DOCS/app.log" "Probing succeeded for language file ./media/trans-de.txt"
    rm -rf "$GAME_DOCS" "$GAME_DATA"
    GAME_ENV=(LC_ALL=en_GB.UTF-8 LANG=en_GB.UTF-8)
    run_game 120 --frames=30
    GAME_ENV=()
    expect_status 0
    expect_not_in "$GAME_DOCS/app.log" "trans-de.txt"
}

# The bundled start screen's music through OpenAL Soft's wave back-end, which on Windows reads its
# settings from alsoft.ini beside the executable.
# A second copy on the same user folders says so and keeps its own log; the first copy's lock
# (the file open without write sharing) is what tells it.
one_copy_per_user_folder() {
    fresh_game
    (cd "$GAME" && exec timeout -k 10 120 "$WINE" "./$EXE" --frames=3600 >"$T/first.out" 2>&1) &
    local first=$! waited=0
    until grep -qs "Log file is at" "$GAME_DOCS/app.log" && [ -s "$GAME_DATA/running.lock" ]; do
        [ $waited -lt 90 ] || { fail "the first copy did not start (no lock in $GAME_DATA)"; kill $first; wait $first; return; }
        sleep 1; waited=$((waited + 1))
    done
    run_game 120 --frames=20
    expect_status 0
    expect_in "$T/err" "Another copy of"
    expect_in "$GAME_DOCS/app-2.log" "Another copy of the game runs"
    expect_not_in "$GAME_DOCS/app.log" "Another copy"
    kill $first 2>/dev/null
    wait $first 2>/dev/null
}

music_reaches_the_wave_back_end() {
    fresh_game
    printf '[general]\r\ndrivers=wave\r\nchannels=stereo\r\nsample-type=int16\r\nfrequency=44100\r\n[wave]\r\nfile=out.wav\r\n' \
        >"$GAME/alsoft.ini"
    GAME_ENV=(ALSOFT_DRIVERS=wave)
    run_game 180 --frames=240
    GAME_ENV=()
    expect_status 0
    [ -s "$GAME/out.wav" ] || { fail "the wave back-end wrote no out.wav"; return; }
    local peak
    peak=$(od -An -v -td2 -j44 "$GAME/out.wav" | tr -s ' ' '\n' | awk '$1 < 0 { $1 = -$1 } $1 > m { m = $1 } END { print m + 0 }')
    [ "$peak" -gt 1000 ] || fail "out.wav is silent (peak $peak)"
}

[ -z "$UNIT_DIR" ] || run_test "unit tests (cross-built)" unit_tests
run_test "--help and --version" help_and_version
run_test "start-up to the first frames, log in the documents folder" startup_to_the_first_frames
run_test "the first evening played by the autoplay" first_evening_by_autoplay
run_test "a save slot saved and read back" slot_saved_and_read_back
run_test "core.nuke: crash report, minidump, preferences saved" nuke_takes_the_crash_path
run_test "a save killed leaves the old file whole" save_killed_leaves_the_old_file_whole
run_test "a URL opened through the shell's handler" url_opened_through_the_handler
run_test "the language from the user's locale" language_from_the_locale
run_test "music through OpenAL Soft's wave back-end" music_reaches_the_wave_back_end
run_test "a second copy on the same user folders" one_copy_per_user_folder

echo "windows: $passed passed, $failed failed"
for f in "${failures[@]}"; do echo "   failed: $f"; done
[ "$failed" -eq 0 ]
