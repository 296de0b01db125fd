#!/usr/bin/env bash
# The layers' include check: a small tree that keeps to the layers passes, each kind of upward
# include added to it on its own fails, and the repository itself passes.
#   check_layers_test.sh REPOSITORY
set -uo pipefail
repo=$1
check=$repo/scripts/check_layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

make_tree() {
  rm -rf "$tree"/*
  mkdir -p "$tree"/cmake "$tree"/engine/backend "$tree"/platform/midi "$tree"/game/play "$tree"/app
  cp "$repo"/cmake/zarvello.cmake "$tree"/cmake/
  printf '#include "engine/log.h"\n#include <vector>\n' > "$tree"/engine/world.cpp
  printf '#include <SDL.h>\n#include "engine/world.h"\n' > "$tree"/engine/backend/sdl_display.cpp
  printf '#include "engine/log.h"\n#include "platform/midi/midi_file.h"\n' > "$tree"/platform/midi/midi_file.cpp
  printf '#include "platform/midi/midi_file.h"\n#include "game/play/lane.h"\n' > "$tree"/game/play/lane.cpp
  printf '#include "game/play/lane.h"\n' > "$tree"/app/main.cpp
}

expect() {  # expect pass|fail WHAT [FILE LINE]
  local want=$1 what=$2
  make_tree
  [ $# -gt 2 ] && printf '%s\n' "$4" >> "$tree/$3"
  if "$check" "$tree" > /dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: the check should $want, and did $got"
    failures=$((failures + 1))
  fi
}

expect pass "a tree that keeps to its layers"
expect fail "the engine including the game" engine/world.cpp '#include "game/play/song_manager.h"'
expect fail "the engine including a platform piece" engine/world.cpp '#  include "platform/midi/midi_file.h"'
expect fail "a platform piece including the game" platform/midi/midi_file.cpp '#include "game/play/lane.h"'
expect fail "the game including the executable" game/play/lane.cpp '#include "app/game/app_options.h"'
expect fail "the game including a test kit" game/play/lane.cpp '#include "tests/game/play/play_rig.h"'
expect fail "SDL outside its folders" game/play/lane.cpp '#include <SDL2/SDL.h>'
expect fail "SDL in the engine outside the backend" engine/world.cpp '#include "SDL_timer.h"'
expect fail "a relative include" game/play/lane.cpp '#include "../../engine/log.h"'

if ! "$check" "$repo"; then
  echo "FAIL: the repository has includes that point up (above)"
  failures=$((failures + 1))
fi
[ $failures = 0 ] && echo "check_layers: every case as expected"
exit $((failures > 0))
