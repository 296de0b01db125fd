#!/usr/bin/env bash
# Every file ARCHITECTURE.md names in backticks exists, and every function it names with one,
# `path/file.cpp: Name` or `path/file.cpp: Class::Name`, is in that file as "Name(".
# A bare name after such a citation (`Lands`) is read in the prose only, not checked.
#   check_architecture_names.sh REPOSITORY
set -euo pipefail
repo=$1
doc=$repo/ARCHITECTURE.md
[ -f "$doc" ] || { echo "no ARCHITECTURE.md in $repo"; exit 1; }
bad=0
checked=0
# Cited files: `engine/...`, `game/...` and so on, with or without ": Function".
while IFS= read -r cite; do
  path=${cite%%:*}
  path=${path%% *}
  if [ ! -e "$repo/$path" ]; then
    echo "ARCHITECTURE.md names $path, which does not exist"
    bad=1
    continue
  fi
  checked=$((checked + 1))
  case $cite in
    *": "*)
      name=${cite#*: }
      if ! grep -qF -- "$name(" "$repo/$path"; then
        echo "ARCHITECTURE.md names $name in $path, which has no \"$name(\""
        bad=1
      fi
      ;;
  esac
done < <(grep -oE '`(engine|platform|game|app|scripts|tests|bench|fuzz|cmake)/[A-Za-z0-9_./-]+(: [A-Za-z_][A-Za-z0-9_:]*)?`' "$doc" | tr -d '`' | sort -u)
[ $checked -gt 20 ] || { echo "ARCHITECTURE.md cites only $checked files: is the pattern still right?"; bad=1; }
[ $bad = 0 ] && echo "ARCHITECTURE.md: all $checked citations found"
exit $bad
