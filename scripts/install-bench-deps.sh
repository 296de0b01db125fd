#!/usr/bin/env bash
# Installs what the MIDI import benchmark (bench/midi_import) runs beside ours, only what is missing:
# Debian's python3-mido, and @tonejs/midi from npm, as bench/midi_import/package-lock.json names it,
# into a cache folder outside the tree (not for the tests: CI never needs either). The benchmark
# looks in the same folder and skips a comparison, saying so, when its tool is missing.
#
#   ZARVELLO_BENCH_NPM_CACHE  the folder for the npm packages
#                             (default ${XDG_CACHE_HOME:-$HOME/.cache}/zarvello/bench-midi-import)
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${ZARVELLO_BENCH_NPM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zarvello/bench-midi-import}

scripts/install-deps.sh --bench

# Again only when the lock file changed.
mkdir -p "$cache"
if ! cmp -s bench/midi_import/package-lock.json "$cache/node_modules/.installed-from-lock" 2>/dev/null; then
  cp bench/midi_import/package.json bench/midi_import/package-lock.json "$cache/"
  (cd "$cache" && npm ci --no-audit --no-fund --loglevel=error)
  cp bench/midi_import/package-lock.json "$cache/node_modules/.installed-from-lock"
fi
echo "install-bench-deps: python3-mido for /usr/bin/python3, @tonejs/midi in $cache/node_modules"
