#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the tree's .clang-format makes of it, and names
# each such file; `scripts/check_format.sh --fix` formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=$(clang-format --dry-run "${files[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "check_format: these files are not formatted as .clang-format says (scripts/check_format.sh --fix):" >&2
  printf '  %s\n' $bad >&2
  exit 1
fi
