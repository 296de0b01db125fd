#!/usr/bin/env bash
# Installs what is missing, builds the game twice (plain, and with the address, leak and
# undefined-behaviour sanitizers) and runs every test in both builds; then builds the page and runs
# the browser test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Formatting first: it takes a second and says at once what a whole build would not.
scripts/check_format.sh
# And so do the layers: no include may point up (scripts/check_layers.sh; its own test runs in ctest).
scripts/check_layers.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

# Line tables are enough for a failing test's backtrace, and a quarter cheaper to build than full
# debug information.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DZARVELLO_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARVELLO_WERROR=ON -DZARVELLO_SANITIZE=ON -DZARVELLO_BENCH=OFF -DZARVELLO_SLOW_TESTS=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE slow

# The browser test: the web build (its libraries come from their cache outside the clone,
# ~/.cache/zarvello-web, and are built into it where the machine has none yet), the page, the
# author tool that serves it, and tests/web in Debian's Chromium, against serve-content and nginx.
ZARVELLO_WEB_JOBS=${ZARVELLO_WEB_JOBS:-$jobs} scripts/test-web.sh
