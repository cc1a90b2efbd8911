#!/bin/bash
# Installs what is missing, builds, and starts the game in the staged game folder (build/game).
# Extra arguments go to the game, for example: tools/run.sh --lang=de
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target gravelight content
cd build/game
exec ../src/gravelight "$@"
