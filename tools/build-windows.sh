#!/bin/bash
# Builds the game for 64-bit Windows on this Debian machine and packs it as a zip a player unpacks
# and double-clicks: gravelight-<version>-windows-x64.zip (or <name>-<version>-windows-x64.zip).
#
#   tools/build-windows.sh [--content=DIR] [--name=NAME] [--version=V] [--icon=PNG] [--out=DIR]
#                          [--title=TITLE] [--company=NAME] [--deps-only] [--with-tests]
#
#   --content=DIR  the game's content folder (scripts/, scriptLib/, media/); default the bundled
#                  game as the native build stages it (build/game/, built here when missing)
#   --name=NAME    the launcher's and the zip's name (default gravelight)
#   --version=V    the version in the zip's name (default the project's version)
#   --icon=PNG     the launcher's icon: a square PNG of at most 256 pixels (default none: Windows
#                  shows its standard program icon)
#   --out=DIR      where the zip goes (default build-windows/)
#   --title=TITLE, --company=NAME
#                  the game's title and maker, built into the executable: its window title and
#                  the names of its user folders (default the bundled game's), so a shipped game
#                  keeps its saves apart from every other game on this executable
#   --deps-only    stop after the dependencies
#   --with-tests   also cross-build the unit tests (build-windows/tests/, run under Wine by
#                  tests/windows/run.sh)
#
# Every dependency is built from Debian's own source package (apt-get source; tools/setup.sh adds
# the deb-src entries) with the MinGW-w64 POSIX-thread toolchain, into a cache outside the clone:
# ${ZEM_WINDOWS_CACHE:-~/.cache/gravelight-windows}/<key>, the key made of the source versions,
# the toolchain's version and RECIPE below (raise it whenever a recipe changes). A warm cache
# makes this take seconds plus the project's own build. ZEM_JOBS caps the parallel jobs.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"

CONTENT= NAME=gravelight VERSION= ICON= OUT=$ROOT/build-windows DEPS_ONLY= WITH_TESTS= TITLE= COMPANY=
for arg in "$@"; do
    case $arg in
        --content=*) CONTENT=$(realpath "${arg#*=}") ;;
        --name=*) NAME=${arg#*=} ;;
        --version=*) VERSION=${arg#*=} ;;
        --icon=*) ICON=$(realpath "${arg#*=}") ;;
        --out=*) OUT=$(realpath -m "${arg#*=}") ;;
        --title=*) TITLE=${arg#*=} ;;
        --company=*) COMPANY=${arg#*=} ;;
        --deps-only) DEPS_ONLY=1 ;;
        --with-tests) WITH_TESTS=1 ;;
        -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "build-windows: unknown option $arg" >&2; exit 2 ;;
    esac
done
[[ $NAME =~ ^[A-Za-z0-9._-]+$ ]] || { echo "build-windows: --name may hold letters, digits, . _ - only" >&2; exit 2; }
[ -z "$ICON" ] || [ -f "$ICON" ] || { echo "build-windows: no icon $ICON" >&2; exit 2; }
for n in "$TITLE" "$COMPANY"; do
    [[ ! $n =~ [\"\\[:cntrl:]] ]] || { echo "build-windows: --title and --company may not hold quotes, backslashes or control characters" >&2; exit 2; }
done

bash tools/setup.sh

TRIPLE=x86_64-w64-mingw32
JOBS=${ZEM_JOBS:-$(nproc)}
RECIPE=2
DEPS=(zlib libogg libvorbis freetype libsdl2 openal-soft lua5.1 googletest ogre-1.12)

# OpenAL Soft comes from the next Debian release's source package (1.24): the files of bookworm's
# (1.19.1) are missing from the archive mirror our machines reach, and the newer one builds with the
# same toolchain. Its source list is a private apt configuration in the cache; the machine's stays as
# it is.
NEXT_SUITE=trixie
NEXT_PKGS=" openal-soft "
CACHE=${ZEM_WINDOWS_CACHE:-$HOME/.cache/gravelight-windows}
NEXT_APT=$CACHE/apt-$NEXT_SUITE
NEXT_OPTS=(-o Dir::Etc::SourceList="$NEXT_APT/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o Dir::State::Lists="$NEXT_APT/lists" -o Dir::Cache="$NEXT_APT/cache")
if [ ! -f "$NEXT_APT/ready" ]; then
    uri=$(grep -hsE '^URIs:.*/debian/?$' /etc/apt/sources.list.d/*.sources | awk '{ print $2; exit }')
    [ -n "$uri" ] || uri=$(grep -hsE '^deb .*/debian/? ' /etc/apt/sources.list | awk '{ print $2; exit }')
    mkdir -p "$NEXT_APT/lists/partial" "$NEXT_APT/cache/archives/partial"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${uri:-http://deb.debian.org/debian} $NEXT_SUITE main" \
        >"$NEXT_APT/sources.list"
    apt-get "${NEXT_OPTS[@]}" update -q >/dev/null && touch "$NEXT_APT/ready"
fi
apt_for() { if [[ $NEXT_PKGS == *" $1 "* ]]; then echo "${NEXT_OPTS[@]}"; fi; }

declare -A VER
CACHE_SOURCES=$CACHE/sources
mkdir -p "$CACHE_SOURCES"
# The source tree of a package's version in VER, unpacked (Debian's patches applied) once.
source_of() {
    local d=$CACHE_SOURCES/$1_${VER[$1]//:/_}
    if [ ! -f "$d/.unpacked" ]; then
        rm -rf "$d" && mkdir -p "$d"
        (cd "$d" && apt-get $(apt_for "$1") source -q "$1=${VER[$1]}" >fetch.log 2>&1) || return 1
        touch "$d/.unpacked"
    fi
    find "$d" -mindepth 1 -maxdepth 1 -type d | head -1
}
# The newest version of a package whose source the archive serves: the lists may name a security
# update whose files the mirror lacks, and then the release's version is built.
pick_source() {
    local p=$1 v best left
    left=$(apt-cache $(apt_for "$p") showsrc "$p" | awk '/^Version:/ { print $2 }' | sort -u)
    while [ -n "$left" ]; do
        best=
        for v in $left; do
            if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
        done
        VER[$p]=$best
        source_of "$p" >/dev/null && return 0
        echo "build-windows: the source of $p $best is not served (see $CACHE_SOURCES/${p}_${best//:/_}/fetch.log); trying an older version" >&2
        left=$(printf '%s\n' $left | grep -vxF -- "$best" || true)
    done
    echo "build-windows: no source package $p could be fetched (deb-src entries missing?)" >&2
    return 1
}
key_text="recipe $RECIPE; $($TRIPLE-g++-posix --version | head -1); $(dpkg-query -W -f='${Version}' mingw-w64-common)"
for p in "${DEPS[@]}"; do
    pick_source "$p"
    key_text+="; $p ${VER[$p]}"
done
KEY=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
DIR=$CACHE/$KEY
export ZEM_WINDOWS_PREFIX=$DIR/prefix
mkdir -p "$DIR/stamps" "$DIR/logs" "$DIR/work" "$ZEM_WINDOWS_PREFIX"
printf '%s\n' "$key_text" | tr ';' '\n' | sed 's/^ //' > "$DIR/key.txt"

TOOLCHAIN=$ROOT/cmake/mingw-w64.cmake
cmake_dep() {  # source-dir build-dir cmake-args...
    local src=$1 bld=$2; shift 2
    cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$ZEM_WINDOWS_PREFIX" -DCMAKE_PREFIX_PATH="$ZEM_WINDOWS_PREFIX" "$@" &&
        cmake --build "$bld" -j "$JOBS" && cmake --install "$bld"
}
# (The recipes run where errexit does not hold, so each chains its steps with &&.)

# One recipe per package; each runs in its own work folder with its source at $S.
# Debian's zlib source drops win32/ and with it the DLL's resource file that MinGW builds want.
build_zlib() { sed -i 's/^if(MINGW)$/if(FALSE) # no win32\/zlib1.rc in this source/' "$S/CMakeLists.txt" && cmake_dep "$S" b; }
# The module-definition files of libogg and libvorbis name their DLLs "ogg.dll" and so on (MSVC's
# names) or carry a bare LIBRARY line that GNU ld rejects; without that line the DLLs are known by
# the names MinGW builds give them (libogg.dll).
build_libogg() { sed -i '/^LIBRARY/d' "$S"/win32/*.def && cmake_dep "$S" b -DBUILD_SHARED_LIBS=ON -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF; }
build_libvorbis() { sed -i '/^LIBRARY/d' "$S"/win32/*.def && cmake_dep "$S" b -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF; }
build_freetype() {
    cmake_dep "$S" b -DBUILD_SHARED_LIBS=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
}
build_libsdl2() { cmake_dep "$S" b -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON; }
build_openal-soft() {
    cmake_dep "$S" b -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF -DALSOFT_NO_CONFIG_UTIL=ON \
        -DALSOFT_BACKEND_WAVE=ON -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF \
        -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_INSTALL_EXAMPLES=OFF -DALSOFT_INSTALL_UTILS=OFF
}
build_googletest() { cmake_dep "$S" b -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON; }
# Lua 5.1 has no build system for this; compiled as C++ like Debian's liblua5.1-c++ so that
# lua_error unwinds C++ frames (destructors run), with the same pkg-config name the project asks for.
build_lua5.1() {
    local lib=(lapi lcode ldebug ldo ldump lfunc lgc llex lmem lobject lopcodes lparser lstate lstring ltable
        ltm lundump lvm lzio lauxlib lbaselib ldblib liolib lmathlib loslib ltablib lstrlib loadlib linit)
    local P=$ZEM_WINDOWS_PREFIX
    mkdir -p o "$P/lib/pkgconfig" "$P/include/lua5.1" &&
        printf '%s\n' "${lib[@]}" | xargs -P "$JOBS" -I{} $TRIPLE-g++-posix -x c++ -O2 -Wall -c "$S/src/{}.c" -o o/{}.o &&
        $TRIPLE-ar rcs liblua5.1-c++.a o/*.o && cp liblua5.1-c++.a "$P/lib/" &&
        cp "$S"/src/{lua.h,luaconf.h,lualib.h,lauxlib.h} "$P/include/lua5.1/" &&
        cat >"$P/lib/pkgconfig/lua5.1-c++.pc" <<EOF
prefix=$P
Name: Lua
Description: Lua 5.1 compiled as C++ (static)
Version: 5.1.5
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -llua5.1-c++
EOF
}
# The engine: the components the game uses (Bites wants the shader generator), against the
# FreeType built above. Debian's source drops the samples (and their CMake file), so they stay
# off, as do the engine's own copies of its dependencies.
# Debian's patch for its system ImGui links the Bites component to ImGui even with the ImGui
# overlay off; that link goes.
build_ogre-1.12() {
    sed -i 's/ PkgConfig::IMGUI PkgConfig::STB)/)/' "$S/Components/Bites/CMakeLists.txt" || return 1
    local off=()
    for o in SAMPLES TOOLS TESTS COMPONENT_PAGING COMPONENT_TERRAIN COMPONENT_VOLUME \
        COMPONENT_PROPERTY COMPONENT_MESHLODGENERATOR COMPONENT_PYTHON \
        COMPONENT_JAVA COMPONENT_CSHARP RENDERSYSTEM_D3D9 RENDERSYSTEM_D3D11 RENDERSYSTEM_GL3PLUS \
        RENDERSYSTEM_GLES2 RENDERSYSTEM_TINY PLUGIN_BSP PLUGIN_PCZ PLUGIN_PFX PLUGIN_DOT_SCENE PLUGIN_ASSIMP \
        PLUGIN_FREEIMAGE PLUGIN_EXRCODEC PLUGIN_CG PLUGIN_GLSLANG DEPENDENCIES; do
        off+=(-DOGRE_BUILD_$o=OFF)
    done
    cmake_dep "$S" b "${off[@]}" -DOGRE_BUILD_COMPONENT_OVERLAY=ON -DOGRE_BUILD_COMPONENT_OVERLAY_IMGUI=OFF -DOGRE_BUILD_COMPONENT_BITES=ON -DOGRE_BUILD_RENDERSYSTEM_GL=ON \
        -DOGRE_BUILD_PLUGIN_OCTREE=ON -DOGRE_BUILD_PLUGIN_STBI=ON -DOGRE_CONFIG_ENABLE_ZIP=OFF \
        -DOGRE_INSTALL_SAMPLES=OFF -DOGRE_INSTALL_DOCS=OFF -DOGRE_INSTALL_PDB=OFF \
        -DOGRE_DEPENDENCIES_DIR="$ZEM_WINDOWS_PREFIX" -DFREETYPE_HOME="$ZEM_WINDOWS_PREFIX"
}

build_dep() {  # name: runs its recipe once, logging to logs/<name>.log
    local p=$1 stamp=$DIR/stamps/$1
    [ -f "$stamp" ] && return 0
    local w=$DIR/work/$p log=$DIR/logs/$p.log
    rm -rf "$w" && mkdir -p "$w"
    local start=$SECONDS
    if (S=$(source_of "$p") && cd "$w" && set -x && "build_$p") >"$log" 2>&1; then
        touch "$stamp"
        echo "build-windows: $p ${VER[$p]} built in $((SECONDS - start)) s"
    else
        echo "build-windows: $p failed; the end of $log:" >&2
        tail -n 30 "$log" >&2
        return 1
    fi
}

if [ ! -f "$DIR/stamps/all" ]; then
    echo "build-windows: building the dependencies into $DIR (logs in $DIR/logs)"
    # Independent packages in parallel; libvorbis after libogg, the engine after FreeType and zlib.
    pids=()
    (build_dep libogg && build_dep libvorbis) & pids+=($!)
    (build_dep zlib && build_dep freetype && build_dep ogre-1.12) & pids+=($!)
    for p in libsdl2 openal-soft lua5.1 googletest; do build_dep "$p" & pids+=($!); done
    failed=0
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    [ $failed -eq 0 ] || { echo "build-windows: a dependency failed to build" >&2; exit 1; }
    touch "$DIR/stamps/all"
fi
echo "build-windows: dependencies ready in $ZEM_WINDOWS_PREFIX"
[ -z "$DEPS_ONLY" ] || exit 0

# The content. The media generators are programs of the build machine, so the bundled game's
# content is the folder the native build stages (its generators built and run natively); the
# Windows build itself compiles only the game and its tests.
if [ -z "$CONTENT" ]; then
    if [ ! -f build/CMakeCache.txt ]; then
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEM_WERROR=ON >/dev/null
    fi
    cmake --build build -j "$JOBS" --target content
    CONTENT=$ROOT/build/game
fi
for d in scripts media; do
    [ -d "$CONTENT/$d" ] || { echo "build-windows: $CONTENT has no $d/ folder" >&2; exit 1; }
done
[ -n "$VERSION" ] || VERSION=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

B=$ROOT/build-windows
mkdir -p "$B"
# The icon goes into the executable's resources as an .ico holding the PNG as it is (Windows
# Vista and later read those).
ICO=
if [ -n "$ICON" ]; then
    [ "$(head -c 8 "$ICON" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        { echo "build-windows: $ICON is not a PNG" >&2; exit 2; }
    w=$((16#$(od -An -tx1 -j16 -N4 "$ICON" | tr -d ' \n'))) h=$((16#$(od -An -tx1 -j20 -N4 "$ICON" | tr -d ' \n')))
    [ "$w" = "$h" ] && [ "$w" -le 256 ] || { echo "build-windows: $ICON is ${w}x$h; the icon must be square, 256 pixels at most" >&2; exit 2; }
    hex() { printf '\\x%02x' $(($1 & 255)); }  # one byte as a printf escape
    le32() { hex "$1"; hex $(($1 >> 8)); hex $(($1 >> 16)); hex $(($1 >> 24)); }
    ICO=$B/icon.ico
    {
        # One image: its width and height (256 is written as 0), no palette, 1 plane, 32 bits, the
        # PNG's size and where it starts (after this 22-byte header).
        printf "\x00\x00\x01\x00\x01\x00$(hex "$w")$(hex "$h")\x00\x00\x01\x00\x20\x00$(le32 "$(stat -c %s "$ICON")")$(le32 22)"
        cat "$ICON"
    } >"$ICO.new" && mv "$ICO.new" "$ICO"
fi
cmake_args=(-DZEM_WINDOWS_ICON="$ICO" -DZEM_GAME_TITLE="$TITLE" -DZEM_GAME_COMPANY="$COMPANY" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEM_WERROR=ON
    -DZEM_BUILD_BENCH=OFF -DZEM_BUILD_TESTS=$([ -n "$WITH_TESTS" ] && echo ON || echo OFF))
cmake -S . -B "$B" -G Ninja "${cmake_args[@]}" >/dev/null
cmake --build "$B" -j "$JOBS" --target gravelight
[ -z "$WITH_TESTS" ] || cmake --build "$B" -j "$JOBS"

# The package: one folder holding the launcher, every DLL it loads that Windows does not ship,
# the engine's plug-ins, the content, the licences and a read-me.
PKG=$NAME-$VERSION-windows-x64
STAGE=$B/package/$PKG
rm -rf "$B/package" && mkdir -p "$STAGE/licences"
$TRIPLE-objcopy --strip-debug "$B/src/gravelight.exe" "$STAGE/$NAME.exe"

# A DLL is shipped when found among the cross-built libraries or the toolchain's runtime; one that
# is not must be a system DLL (Wine's set of them stands for Windows'), or the package would not run.
DLL_DIRS=("$ZEM_WINDOWS_PREFIX/bin" "$ZEM_WINDOWS_PREFIX/lib" "$(dirname "$($TRIPLE-g++-posix -print-libgcc-file-name)")"
    "/usr/$TRIPLE/lib")
WINE_SYSTEM=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
declare -A SEEN
ship_with_deps() {  # file in the stage
    local dll found d
    for dll in $($TRIPLE-objdump -p "$1" | awk '/DLL Name:/ { print $3 }'); do
        local lower=${dll,,}
        [ -z "${SEEN[$lower]:-}" ] || continue
        SEEN[$lower]=1
        found=
        for d in "${DLL_DIRS[@]}"; do
            [ -f "$d/$dll" ] && { found=$d/$dll; break; }
        done
        if [ -n "$found" ]; then
            cp "$found" "$STAGE/" && ship_with_deps "$STAGE/$dll"
        elif [ ! -f "$WINE_SYSTEM/$lower" ] && [[ $lower != api-ms-win-* ]]; then
            echo "build-windows: $1 needs $dll, found neither among the built libraries nor the system's" >&2
            exit 1
        fi
    done
}
ship_with_deps "$STAGE/$NAME.exe"
# The plug-ins are loaded by name at start-up, so no import table lists them.
for plugin in RenderSystem_GL Plugin_OctreeSceneManager Codec_STBI; do
    f=$(find "$ZEM_WINDOWS_PREFIX" -name "$plugin.dll" | head -1)
    [ -n "$f" ] || { echo "build-windows: no $plugin.dll in $ZEM_WINDOWS_PREFIX" >&2; exit 1; }
    cp "$f" "$STAGE/" && ship_with_deps "$STAGE/$plugin.dll"
done

cp -r "$CONTENT/scripts" "$CONTENT/media" "$STAGE/"
[ ! -d "$CONTENT/scriptLib" ] || cp -r "$CONTENT/scriptLib" "$STAGE/"

for p in "${DEPS[@]}"; do
    [ "$p" = googletest ] && continue  # only in the tests
    cp "$(source_of "$p")/debian/copyright" "$STAGE/licences/$p.txt"
done
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$STAGE/licences/gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$STAGE/licences/mingw-w64-runtime.txt"
if find "$STAGE/media" -name 'DejaVu*' | grep -q .; then
    cp /usr/share/doc/fonts-dejavu-core/copyright "$STAGE/licences/fonts-dejavu.txt"
fi
sed -e "s/@NAME@/$NAME/g" -e "s/@VERSION@/$VERSION/g" tools/windows/readme.txt | sed 's/$/\r/' >"$STAGE/README.txt"

mkdir -p "$OUT"
ZIP=$OUT/$PKG.zip
rm -f "$ZIP"
(cd "$B/package" && zip -q -r -9 "$ZIP" "$PKG")
echo "$ZIP" >"$B/last-package"  # for the test command
echo "build-windows: $ZIP ($(du -h "$ZIP" | cut -f1))"
