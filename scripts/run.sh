#!/usr/bin/env bash
# Installs what is missing, builds the game into build/ and starts it in a window, with the local
# content server for the online songs beside it (stopped when the game ends).
# Arguments go to the game: scripts/run.sh --scene MenuScene, scripts/run.sh --help.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target zarvello zarvello-author

# The local content server for the online songs, on the loopback port of the setting
# content.baseUrl, in the background for as long as the game runs.
port=$(sed -n 's|.*"content.baseUrl": *"http://127\.0\.0\.1:\([0-9]*\)/".*|\1|p' assets/settings.json)
server_pid=
if [ -n "$port" ]; then
  build/app/author/zarvello-author serve-content content/server --port "$port" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
  # A game opened straight on an online song asks at once: wait (5 s at most) until the server
  # answers, or has given up (a port already taken by a server left running serves the same).
  for _ in $(seq 50); do
    kill -0 "$server_pid" 2>/dev/null || break
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
fi

status=0
build/app/game/zarvello "$@" || status=$?
exit "$status"
