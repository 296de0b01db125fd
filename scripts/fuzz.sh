#!/usr/bin/env bash
# Fuzzes every reader of outside data (fuzz/: MIDI, charts, catalogue, progress, the save file,
# settings, MP3, Arabic shaping and layout, replays, audio output delays, Graph answers, the
# sign-in picture, the update document) with libFuzzer for SECONDS each (default 60), several
# harnesses at a time (FUZZ_JOBS, default half the cores). Builds with clang, installing it when it
# is missing, into build-fuzz/. New inputs go to build-fuzz/corpus/<harness>/; what a harness
# finds (crash-*, leak-*, timeout-*, oom-*) to build-fuzz/findings/<harness>/, and the run then
# fails. Add a finding, once fixed, to fuzz/corpus/<harness>/ as repro-<what>, and the suite
# replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}
scripts/install-deps.sh

clang_version=14
if ! command -v "clang++-$clang_version" >/dev/null ||
   ! ls /usr/lib/llvm-$clang_version/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "Installing clang-$clang_version and its fuzzer runtime"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
    "clang-$clang_version" "libclang-rt-$clang_version-dev"
fi

# Only the parts the harnesses reach, instrumented for coverage, addresses and undefined behaviour.
CC="clang-$clang_version" CXX="clang++-$clang_version" cmake -S . -B build-fuzz -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVELLO_FUZZ=ON -DZARVELLO_SANITIZE=ON -DZARVELLO_BENCH=OFF \
  "-DZARVELLO_ONLY=engine;engine/mp3;engine/web;platform/arabic;platform/midi;platform/nrbf;platform/panels;platform/social;game/catalogue;game/profile;game/play" >/dev/null
cmake --build build-fuzz --target fuzz_harnesses -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"

harnesses=$(sed -n 's/^zarvello_fuzzer(\([a-z_0-9]*\) .*/\1/p' fuzz/CMakeLists.txt)
run_one() {
  local name=$1 seconds=$2
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/findings/$name"
  # The first folder takes what the fuzzer finds new; the committed one is read only.
  "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name/" \
    "build-fuzz/corpus/$name" "fuzz/corpus/$name" >"build-fuzz/findings/$name.log" 2>&1
}
export -f run_one
echo "Fuzzing $(echo "$harnesses" | wc -w) harnesses for $seconds s each, $jobs at a time"
status=0
echo "$harnesses" | xargs -P "$jobs" -I{} bash -c 'run_one {} '"$seconds" || status=1

for name in $harnesses; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/findings/$name.log" | tail -1)
  found=$(find "build-fuzz/findings/$name" -type f | wc -l)
  if [ "$found" -eq 0 ]; then verdict=clean; else verdict="FOUND $found (build-fuzz/findings/$name/)"; status=1; fi
  printf '%-22s %12s executions  %s\n' "$name" "${runs:-?}" "$verdict"
done
exit $status
