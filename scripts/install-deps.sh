#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only those that are missing.
#   scripts/install-deps.sh --web            also what the browser build's libraries need (scripts/build-web-deps.sh)
#   scripts/install-deps.sh --browser-test   only what the browser test needs (scripts/test-web.sh): Chromium,
#                                            Node.js and nginx with its brotli module (the hosting test)
#   scripts/install-deps.sh --bench          only what the MIDI import benchmark runs beside ours:
#                                            python3-mido and Node.js (scripts/install-bench-deps.sh)
set -euo pipefail
# The game reads its PNG pictures with libpng itself; SDL_image only serves the tests, as the
# reference that reader is compared with and to read the screenshots back.
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev libfribidi-dev libharfbuzz-dev
  nlohmann-json3-dev libsimdjson-dev libmpg123-dev zlib1g-dev libcurl4-openssl-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev libebur128-dev fonts-hosny-amiri
  xvfb xauth xdotool clang-format
)
# Debian's emscripten is some 800 MB installed (with its clang, lld and binaryen): only the browser
# build installs it, with what fetching and unpacking source packages needs.
# brotli and gzip make the page's precompressed copies.
web_packages=(emscripten dpkg-dev make brotli gzip)
[ "${1:-}" != --web ] || packages+=("${web_packages[@]}")
# The browser test drives Debian's Chromium from Node.js; a Node.js installed some other way will do.
if [ "${1:-}" = --browser-test ]; then
  packages=(chromium nginx libnginx-mod-http-brotli-static)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
if [ "${1:-}" = --bench ]; then
  packages=(python3-mido)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  # Another apt run on the machine holds the lock for a while: wait for it rather than fail.
  $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
