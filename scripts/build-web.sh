#!/usr/bin/env bash
# Builds the game for the browser into build-web/: index.html, zarvello.js, zarvello.wasm and
# zarvello.data (the packed assets, without the songs), the manifest, icons and service worker,
# songs/ (the songs that come with the game, fetched when first played) and .br/.gz copies. The libraries come from scripts/build-web-deps.sh, which builds
# them once into its cache (outside the clone) and reuses them afterwards.
#
#   scripts/build-web.sh [BUILD_DIR]     (default build-web)
#
#   ZARVELLO_WEB_DEPS  the libraries' cache folder (see scripts/build-web-deps.sh)
#   ZARVELLO_WEB_JOBS  parallel compile jobs (default: nproc)
#
# Serve the folder with any static web server, e.g. `zarvello-author serve-content build-web --port 8000`,
# and open http://HOST:8000/index.html (README.md: "In a browser").
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-web}
jobs=${ZARVELLO_WEB_JOBS:-$(nproc)}
started=$SECONDS

scripts/build-web-deps.sh
# The page's compressed copies need brotli (the deps script installed emscripten if it was missing).
command -v brotli > /dev/null || scripts/install-deps.sh --web
# Its cache, as the deps script chooses it; its env.sh sets ZARVELLO_WEB_PREFIX and the emscripten
# configuration the libraries were built with.
em_version=$(emcc --version | awk 'NR == 1 && match($0, /[0-9]+\.[0-9]+\.[0-9]+/) { print substr($0, RSTART, RLENGTH) }')
env_file=${ZARVELLO_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/zarvello-web/$em_version}/env.sh
[ -f "$env_file" ] || { echo "build-web: no $env_file (the deps script's environment)" >&2; exit 1; }
# shellcheck source=/dev/null
. "$env_file"

emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DZARVELLO_WEB_PREFIX=$ZARVELLO_WEB_PREFIX"
cmake --build "$out" -j "$jobs"
echo "build-web: $out/ ready in $((SECONDS - started)) s:" >&2
(cd "$out" && ls -l index.html sw.js zarvello.js zarvello.wasm zarvello.wasm.br zarvello.data zarvello.data.br >&2)
