#!/usr/bin/env bash
# Fails on an include that points up the layers, and names it:
#   engine/    may include engine/ only;
#   platform/  engine/ and platform/;
#   game/      engine/, platform/ and game/ (never app/ or tests/);
# and SDL's headers only in the folders cmake/zarvello.cmake lists in ZARVELLO_SDL_FOLDERS (the
# backend, and the device pieces that must speak to SDL). A relative include ("../x.h") is refused
# everywhere, as it would step around the layers. The build enforces the same with each layer's
# include root; this says it in a second, before a build, with the file and line.
#
#   scripts/check_layers.sh [ROOT]     (default: this repository)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
sdl_folders=$(sed -n 's/^set(ZARVELLO_SDL_FOLDERS \(.*\))$/\1/p' cmake/zarvello.cmake)
[ -n "$sdl_folders" ] || { echo "check_layers: no ZARVELLO_SDL_FOLDERS in cmake/zarvello.cmake" >&2; exit 2; }

bad=0
refuse() {  # file:line: text, and why
  echo "  $1: $2" >&2
  bad=1
}
for layer in engine platform game app; do
  [ -d "$layer" ] || continue
  case $layer in
    engine) above='platform|game|app|tests' ;;
    platform) above='game|app|tests' ;;
    game) above='app|tests' ;;
    app) above='tests' ;;
  esac
  while IFS= read -r hit; do
    refuse "$hit" "includes a layer above $layer/"
  done < <(grep -rnE --include='*.cpp' --include='*.h' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($above)/" "$layer" || true)
  while IFS= read -r hit; do
    refuse "$hit" "a relative include"
  done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' "$layer" || true)
  while IFS= read -r hit; do
    file=${hit%%:*}
    allowed=0
    for folder in $sdl_folders; do
      case $file in "$folder"/*) allowed=1 ;; esac
    done
    [ $allowed = 1 ] || refuse "$hit" "SDL outside ${sdl_folders// /, }"
  done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL' "$layer" || true)
done
if [ $bad = 1 ]; then
  echo "check_layers: the includes above point up the layers (ARCHITECTURE.md, \"Layers\")" >&2
  exit 1
fi
