#!/usr/bin/env bash
# Installs what is missing, builds the game into build/ and starts it in a window, with the local
# content server for the online songs and the local social network for signing in beside it
# (both stopped when the game ends).
# Arguments go to the game: scripts/run.sh --scene MenuScene, scripts/run.sh --help.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target zarvello zarvello-author

# A local server in the background on the loopback port of a setting, for as long as the game
# runs: `serve SETTING COMMAND ARGS...`. A game opened straight on an online song asks at once, so it
# waits (5 s at most) until the server answers, or has given up (a port already taken by a server
# left running serves the same).
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done' EXIT
serve() {
  local setting=$1
  shift
  local port
  port=$(sed -n "s|.*\"$setting\": *\"http://127\\.0\\.0\\.1:\\([0-9]*\\)/\".*|\\1|p" assets/settings.json)
  [ -n "$port" ] || return 0
  build/app/author/zarvello-author "$@" --port "$port" &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
}
# The content server for the online songs (and the update document, content/server/version.json).
serve content.baseUrl serve-content content/server
# The social network: sign-in, the player's name and picture, friends, shares and app events.
serve social.graphUrl serve-graph

status=0
build/app/game/zarvello "$@" || status=$?
exit "$status"
