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

packages=(python3-mido)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# Again only when the lock file changed.
mkdir -p "$cache"
if ! cmp -s bench/midi_import/package-lock.json "$cache/node_modules/.installed-from-lock" 2>/dev/null; then
  cp bench/midi_import/package.json bench/midi_import/package-lock.json "$cache/"
  (cd "$cache" && npm ci --no-audit --no-fund --loglevel=error)
  cp bench/midi_import/package-lock.json "$cache/node_modules/.installed-from-lock"
fi
echo "install-bench-deps: python3-mido for /usr/bin/python3, @tonejs/midi in $cache/node_modules"
