#!/usr/bin/env bash
# check_avx2_seal.sh NM READELF OBJDUMP SEALED_OBJECT PROGRAM...
#
# Checks that the AVX2 chart reader cannot run on a CPU without AVX2 unless it is asked to:
# - the sealed object (cmake/seal_object.cmake) exports one function, chart_reader::avx2::Read,
#   and each of its COMDAT groups that holds code has a name of its own, so the linker never merges
#   it with another object's;
# - in each PROGRAM, every function with an AVX, AVX2, BMI, LZCNT, POPCNT or PCLMUL instruction is
#   the reader's own (all of them carry the seal's prefix), so no inline function of the rest of the
#   program was taken from the AVX2 build, and none is start-up code, which runs on any CPU before
#   the reader is chosen. simdjson's own kernels for those CPUs (its haswell, icelake and westmere
#   namespaces), which it builds for them in every file that includes it and runs only there, are
#   allowed too. TZCNT is not looked for: compilers write BSF with its prefix for any x86-64, where
#   it runs as BSF. The sanitizers' and the fuzzer's runtimes, which clang links into the
#   program, are the toolchain's and are passed over.
set -euo pipefail
nm=$1 readelf=$2 objdump=$3 sealed=$4
shift 4
entry='^_ZN12chart_reader4avx24Read'
own='^(_ZN12chart_reader4avx24Read|zv_avx2\.|_ZN8simdjson(7haswell|7icelake|8westmere))'
startup='_GLOBAL__sub_|_sub_[ID]_'
runtime='^(__sanitizer|__asan|__ubsan|__lsan|__sancov|__interceptor|___interceptor|_ZN6fuzzer|_ZN11__sanitizer|_ZN6__asan|_ZN7__ubsan|_ZN6__lsan)'
failed=0

exported=$("$nm" --defined-only "$sealed" | awk '$2 ~ /^[TWi]$/ {print $3}' | grep -Ev "$entry" || true)
if [[ -n $exported ]]; then
    echo "$sealed exports functions besides chart_reader::avx2::Read:"
    echo "$exported" | c++filt
    failed=1
fi
if ! "$nm" --defined-only "$sealed" | awk '$2 == "T" {print $3}' | grep -Eq "$entry"; then
    echo "$sealed does not define chart_reader::avx2::Read"
    failed=1
fi
shared=$("$readelf" -gW "$sealed" | awk '
    /^COMDAT group section/ { match($0, /\[[^ ]+\] contains/); group = substr($0, RSTART + 1, RLENGTH - 11); next }
    group != "" && $NF ~ /^\.text/ { if (group !~ /^zv_avx2\./) print group; group = "" }')
if [[ -n $shared ]]; then
    echo "$sealed holds code in COMDAT groups the linker may merge with other objects':"
    echo "$shared" | c++filt
    failed=1
fi
for program in "$@"; do
    # objdump prints "addr <name>:" before each function and "  addr:<tab>mnemonic operands" after.
    wide=$("$objdump" -d --no-show-raw-insn "$program" | awk -v own="$own" -v startup="$startup" -v runtime="$runtime" '
        /^[0-9a-f]+ <.*>:$/ { name = substr($2, 2, length($2) - 3); next }
        {
            split($0, field, "\t")
            split(field[2], word, " ")
            m = word[1]
            if (m ~ /^v[a-z0-9]+$/ || m ~ /^(andn|bextr|blsi|blsmsk|blsr|bzhi|mulx|pdep|pext|rorx|sarx|shlx|shrx|lzcnt|popcnt|pclmulqdq)$/)
                if ((name !~ own || name ~ startup) && name !~ runtime && !(name in seen)) { seen[name] = 1; print name " (" m ")" }
        }')
    if [[ -n $wide ]]; then
        echo "$program: functions outside the AVX2 chart reader, or run at start-up, use instructions a baseline x86-64 lacks:"
        echo "$wide" | sed "s/^zv_avx2\.//" | c++filt | head -20
        failed=1
    fi
done
exit $failed
