#!/usr/bin/env bash
# Installs what is missing, builds the game into build/ and starts it in a window.
# Arguments go to the game: scripts/run.sh --scene MenuScene, scripts/run.sh --help.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target zarvello zarvello-author

# The local content server (online songs) starts here, in the background, before the game.

exec build/app/game/zarvello "$@"
