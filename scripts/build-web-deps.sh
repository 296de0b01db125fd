#!/usr/bin/env bash
# Builds the libraries of the browser build with Debian's emscripten, from Debian's own source
# packages, as static libraries in a prefix outside the clone. Each library leaves a stamp when it is
# installed: later runs reuse what is built and build only what is missing.
#
#   scripts/build-web-deps.sh [LIBRARY...]   all of them when none is named (see `all_libraries`)
#
#   ZARVELLO_WEB_DEPS  the cache folder (default ${XDG_CACHE_HOME:-$HOME/.cache}/zarvello-web/<emscripten version>)
#   ZARVELLO_WEB_JOBS  parallel compile jobs (default: nproc)
#
# The cache holds prefix/ (headers, static libraries, pkg-config and CMake files), logs/ (one log per
# library), stamps/, src/ and build/, and env.sh, which a web build sources before emcmake
# (cmake/web/README.md says how the prefix is used).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

all_libraries=(zlib libpng freetype harfbuzz fribidi mpg123 simdjson nlohmann-json sdl2 sdl2-ttf sdl2-image)

# Debian source package of each library.
declare -A source_package=(
  [zlib]=zlib [libpng]=libpng1.6 [freetype]=freetype [harfbuzz]=harfbuzz [fribidi]=fribidi
  [mpg123]=mpg123 [simdjson]=simdjson [nlohmann-json]=nlohmann-json3 [sdl2]=libsdl2
  [sdl2-ttf]=libsdl2-ttf [sdl2-image]=libsdl2-image
)
# What each library links, so that it is built after them.
declare -A needs=(
  [libpng]="zlib" [freetype]="zlib" [harfbuzz]="freetype"
  [sdl2-ttf]="sdl2 freetype harfbuzz" [sdl2-image]="sdl2 libpng"
)

say() { printf 'build-web-deps: %s\n' "$*" >&2; }
die() {
  say "error: $*"
  exit 1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo > /dev/null; then
    sudo "$@"
  else
    die "'$*' needs root (no sudo here)"
  fi
}

apt_get() {
  # Another apt run (an install by a neighbour) holds the lock for a while: wait for it.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

install_tools() {
  local tool
  for tool in emcc emcmake emconfigure emmake dpkg-source make cmake ninja pkg-config node; do
    command -v "$tool" > /dev/null || {
      say "$tool is missing: installing the web build's packages (Debian's emscripten is about 800 MB)"
      "$repo/scripts/install-deps.sh" --web
      return
    }
  done
}

# deb-src stanzas with the archives of the machine's own deb822 source list, so that `apt-get source`
# fetches from where the binary packages come from.
deb_src_from_deb822() {
  awk '
    function flush() {
      if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "" && suites != "") {
        printf "Types: deb-src\nURIs: %s\nSuites: %s\n", uris, suites
        if (comps != "") printf "Components: %s\n", comps
        if (signed != "") printf "Signed-By: %s\n", signed
        printf "\n"
      }
      types = uris = suites = comps = signed = enabled = key = ""
    }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ { if (key == "signed-by") signed = signed "\n" $0; next }
    {
      key = tolower($1); sub(/:$/, "", key)
      value = $0; sub(/^[^:]*:[ \t]*/, "", value)
      if (key == "types") types = value
      else if (key == "uris") uris = value
      else if (key == "suites") suites = value
      else if (key == "components") comps = value
      else if (key == "signed-by") signed = value
      else if (key == "enabled") enabled = tolower(value)
    }
    END { flush() }
  ' "$1"
}

# grep reads to the end: with -q it would stop early and apt-cache's broken pipe would fail the test.
have_deb_src() { apt-cache showsrc zlib 2> /dev/null | grep '^Package:' > /dev/null; }

add_deb_src() {
  have_deb_src && return
  local list=/etc/apt/sources.list.d/zarvello-deb-src
  local entries
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    entries=$(deb_src_from_deb822 /etc/apt/sources.list.d/debian.sources)
    list+=.sources
  elif [ -f /etc/apt/sources.list ]; then
    entries=$(sed -n 's/^[ \t]*deb[ \t]/deb-src /p' /etc/apt/sources.list)
    list+=.list
  else
    die "no apt source list to derive a deb-src entry from (/etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list)"
  fi
  [ -n "$entries" ] || die "the apt source list has no deb entry to derive a deb-src entry from"
  say "adding source package entries in $list"
  printf '%s\n' "$entries" | as_root tee "$list" > /dev/null
  apt_get update -qq
  have_deb_src || die "apt still finds no source packages after adding $list"
}

# The versions apt knows of a source package, newest first.
source_versions() {
  apt-cache showsrc "$1" 2> /dev/null | sed -n 's/^Version: //p' | sort -u -r -V
}

# Fetches and unpacks a source package into $dest (its Debian patches applied). A mirror may miss the
# newest upload or an upstream signature (.asc) that the .dsc lists: then an older version is tried,
# and a missing signature is dropped from a copy of the .dsc; every tarball is still checked against
# the checksums of the .dsc that apt verified.
fetch_source() {
  local pkg=$1 dest=$2 log=$3 version work dsc missing
  while read -r version; do
    # A folder of its own: SDL2 is fetched while another library is.
    work=$(dirname "$dest")/fetch-$(basename "$dest")
    rm -rf "$work"
    mkdir -p "$work"
    say "fetching $pkg $version"
    (cd "$work" && apt-get source --download-only -qq "$pkg=$version") >> "$log" 2>&1 || true
    dsc=$(find "$work" -maxdepth 1 -name '*.dsc' -print -quit)
    if [ -z "$dsc" ]; then
      say "$pkg $version: not on the mirror, trying an older version"
      continue
    fi
    missing=$(awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f { print $3 }' "$dsc" | while read -r file; do
      [ -f "$work/$file" ] || printf '%s\n' "$file"
    done)
    if printf '%s\n' "$missing" | grep -v '^$' | grep -qv '\.asc$'; then
      say "$pkg $version: the mirror lacks ${missing//$'\n'/ }, trying an older version"
      continue
    fi
    if [ -n "$missing" ]; then
      say "$pkg $version: the mirror lacks the upstream signature ${missing//$'\n'/ }; unpacking without it"
      local file
      while read -r file; do
        sed -i "/ ${file//./\\.}\$/d" "$dsc"
      done <<< "$missing"
    fi
    (cd "$work" && dpkg-source -x "$(basename "$dsc")" unpacked) >> "$log" 2>&1 ||
      die "could not unpack $pkg $version (see $log)"
    rm -rf "$dest"
    mv "$work/unpacked" "$dest"
    printf '%s\n' "$version" > "$dest/.debian-version"
    rm -rf "$work"
    return
  done < <(source_versions "$pkg")
  die "no version of the source package $pkg could be fetched (see $log)"
}

# A writable emscripten cache: the system one is frozen, so emcc could not add a library variant it
# lacks. The copy links to the system's prebuilt libraries instead of copying 750 MB.
prepare_emscripten() {
  local em_version=$1 system_root system_cache config=$root/emscripten.config
  system_root=$(dirname "$(readlink -f "$(command -v emcc)")")
  [ -f "$system_root/emscripten-version.txt" ] || system_root=/usr/share/emscripten
  system_cache=$system_root/cache
  if [ ! -f "$root/emcache/sysroot_install.stamp" ]; then
    say "preparing a writable emscripten cache in $root/emcache"
    rm -rf "$root/emcache"
    mkdir -p "$root/emcache"
    cp -rs "$system_cache/." "$root/emcache/"
    rm -f "$root/emcache/cache.lock"
  fi
  {
    grep -v '^[ \t]*\(FROZEN_CACHE\|CACHE\)[ \t]*=' "$system_root/.emscripten"
    printf '\nFROZEN_CACHE = False\nCACHE = %s\n' "$(python3 -c 'import sys; print(repr(sys.argv[1]))' "$root/emcache")"
  } > "$config.new"
  mv "$config.new" "$config"
  export EM_CONFIG=$config

  # Emscripten's CMake toolchain asks emcc (twice) for its versions and em-config for its cache each
  # time it is read, which is once per configure check: three Python starts per check. The wrapper
  # gives the versions in advance and the shim answers the cache question itself; together they take
  # some 30% off every configure.
  local em_clang em_real_config
  em_clang=$(emcc -v 2>&1 | awk '!found && match($0, /clang version [0-9.]+/) { print substr($0, RSTART + 14, RLENGTH - 14); found = 1 }')
  [ -n "$em_clang" ] || die "could not read emscripten's clang version from 'emcc -v'"
  cat > "$root/toolchain.cmake" << EOF
# Emscripten's toolchain, with the versions it would ask emcc for given in advance.
set(CMAKE_C_COMPILER_VERSION "$em_clang")
set(CMAKE_CXX_COMPILER_VERSION "$em_clang")
set(EMSCRIPTEN_VERSION "$em_version")
include("$system_root/cmake/Modules/Platform/Emscripten.cmake")
EOF
  em_real_config=$(command -v em-config)
  mkdir -p "$root/bin"
  cat > "$root/bin/em-config" << EOF
#!/bin/sh
# Answers emscripten's CMake toolchain without starting Python.
if [ "\$#" -eq 1 ] && [ "\$1" = CACHE ]; then
  printf '%s\n' $(printf '%q' "$root/emcache")
  exit 0
fi
exec $(printf '%q' "$em_real_config") "\$@"
EOF
  chmod +x "$root/bin/em-config"

  cat > "$root/env.sh.new" << EOF
# Sourced before emcmake/emmake by a web build that uses the libraries of this prefix.
export ZARVELLO_WEB_PREFIX=$(printf '%q' "$prefix")
export EM_CONFIG=$(printf '%q' "$config")
# emcmake and emconfigure point pkg-config at emscripten's sysroot and add EM_PKG_CONFIG_PATH.
export EM_PKG_CONFIG_PATH=\$ZARVELLO_WEB_PREFIX/lib/pkgconfig:\$ZARVELLO_WEB_PREFIX/share/pkgconfig
# emcc's JavaScript optimizer needs Debian's node modules (acorn), which a node from elsewhere does not see.
export NODE_PATH=/usr/share/nodejs\${NODE_PATH:+:\$NODE_PATH}
# Optional: emscripten's toolchain with its versions given in advance (configure checks run faster).
export ZARVELLO_WEB_TOOLCHAIN=$(printf '%q' "$root/toolchain.cmake")
EOF
  mv "$root/env.sh.new" "$root/env.sh"
  # shellcheck source=/dev/null
  . "$root/env.sh"
}

cmake_args() {
  printf '%s\n' -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$prefix" \
    "-DCMAKE_TOOLCHAIN_FILE=$root/toolchain.cmake" "-DCMAKE_PREFIX_PATH=$prefix" "-DCMAKE_FIND_ROOT_PATH=$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
}

# emcmake cmake configure, build and install of the source in $src into $build.
cmake_build() {
  local args
  mapfile -t args < <(cmake_args)
  emcmake cmake -S "$src" -B "$build" "${args[@]}" "$@"
  cmake --build "$build" -j "$jobs"
  locked cmake --install "$build"
}

build_zlib() {
  # Debian's zlib source lacks the Windows resource its CMake project lists, so it is built with its
  # own configure script, in a copy of the source (that script's makefile does not quote paths), and
  # installed by hand.
  cp -a "$src/." "$build/"
  (cd "$build" && emconfigure ./configure --static --prefix="$prefix")
  emmake make -C "$build" -j "$jobs" libz.a
  locked install_zlib
}

install_zlib() {
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
  install -m 644 "$build/libz.a" "$prefix/lib/"
  install -m 644 "$build/zlib.h" "$build/zconf.h" "$prefix/include/"
  install -m 644 "$build/zlib.pc" "$prefix/lib/pkgconfig/"
}

build_libpng() {
  # Emscripten calls its processor x86: keep libpng's SSE code out.
  cmake_build -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
    -DPNG_INTEL_SSE=off "-DZLIB_ROOT=$prefix"
}

build_freetype() {
  # Without HarfBuzz (built after it, against it), PNG glyphs, bzip2 and brotli fonts.
  cmake_build -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_REQUIRE_ZLIB=ON "-DZLIB_ROOT=$prefix"
}

build_harfbuzz() {
  cmake_build -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF
}

# An autotools project configured with emconfigure into $build. Automake refuses a source path with
# spaces, so it sees the cache through a link in a folder without any; tidy_prefix then turns that
# link back into the cache's own path in the installed pkg-config files.
autotools_build() {
  local link
  link=$(mktemp -d /tmp/zarvello-web.XXXXXX)
  ln -s "$root" "$link/root"
  # shellcheck disable=SC2064 # the folder is known now
  trap "rm -rf '$link'" EXIT
  src=$link/root/src/$lib
  build=$link/root/build/$lib
  prefix=$link/root/prefix
  # Their config.sub predates emscripten's own name; emscripten is a musl libc much like Linux's.
  (cd "$build" && emconfigure "$src/configure" --host=wasm32-unknown-linux-gnu --prefix="$prefix" \
    --disable-shared --enable-static "$@")
}

build_fribidi() {
  autotools_build
  emmake make -C "$build/lib" -j "$jobs"
  locked emmake make -C "$build/lib" install
  locked emmake make -C "$build" install-pkgconfigDATA
}

build_mpg123() {
  # The generic decoder (plain C, no assembly), no network; the libraries alone, not the programs.
  autotools_build --with-cpu=generic_fpu --disable-modules --disable-network --with-audio=dummy \
    --with-default-audio=dummy
  emmake make -C "$build" -j "$jobs" src/libmpg123/libmpg123.la src/libout123/libout123.la \
    src/libsyn123/libsyn123.la
  locked emmake make -C "$build" install-libLTLIBRARIES install-includeHEADERS install-nodist_includeHEADERS \
    install-pkgconfigDATA
}

build_simdjson() {
  # Emscripten has none of simdjson's SIMD kernels: it builds the portable fallback one.
  cmake_build -DSIMDJSON_DEVELOPER_MODE=OFF -DSIMDJSON_ENABLE_THREADS=OFF -DSIMDJSON_DISABLE_DEPRECATED_API=OFF
}

build_nlohmann-json() {
  # Header only: the install copies the headers and writes the CMake and pkg-config files.
  cmake_build -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_sdl2() {
  # Most of SDL's configure is some 160 checks for libc functions. They only compile, not link (a
  # link costs emcc a second): emscripten's libc declares only what it defines. The two checks whose
  # answer only a link gives are answered as a link answers them (no libiconv, no --no-undefined);
  # the SDL_config.h so made is the same as that of checks that link.
  cmake_build -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DHAVE_LIBICONV= -DHAVE_NO_UNDEFINED=
}

# The static-only builds of SDL2_ttf and SDL2_image name their targets NAME::NAME-static; SDL2's own
# config adds SDL2::SDL2 for that case, and this adds the same for them, so that the game's
# CMake files link them by the names they use on the desktop.
add_static_alias() {
  local name=$1
  cat >> "$prefix/lib/cmake/$name/${name}Config.cmake" << EOF

# Added by scripts/build-web-deps.sh: $name::$name for the static-only build.
if(TARGET $name::$name-static AND NOT TARGET $name::$name)
  add_library($name::$name INTERFACE IMPORTED)
  set_target_properties($name::$name PROPERTIES INTERFACE_LINK_LIBRARIES "$name::$name-static")
endif()
EOF
}

build_sdl2-ttf() {
  # Against our FreeType and HarfBuzz, not the copies in its source.
  cmake_build -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON
  add_static_alias SDL2_ttf
}

build_sdl2-image() {
  # PNG only, through our libpng (no stb, no dynamic loading).
  cmake_build -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  add_static_alias SDL2_image
}

# A literal text as a sed pattern, and as a sed replacement (both between | delimiters).
# Libraries build side by side: their installs into the prefix, and the rewriting of its pkg-config
# files, take turns.
locked() { (flock 9 && "$@") 9> "$root/.prefix.lock"; }

sed_pattern() { printf '%s' "$1" | sed 's/[]\\|.*^$[]/\\&/g'; }
sed_replacement() { printf '%s' "$1" | sed 's/[\\|&]/\\&/g'; }

# Static libraries need no libtool archives; pkg-config files name the cache's real path, with its
# spaces escaped as pkg-config reads them.
tidy_prefix() {
  find "$prefix" -name '*.la' -delete
  local pattern real escaped
  pattern=$(sed_pattern "$root")
  real=$(sed_replacement "$root")
  escaped=$(sed_replacement "${root// /\\ }")
  find "$prefix" -name '*.pc' -print0 | xargs -0 -r sed -i \
    -e "s|/tmp/zarvello-web\.[A-Za-z0-9]*/root|$real|g" -e "s|$pattern|$escaped|g"
}

# Fetches, builds and installs one library, then leaves its stamp. Runs in a subshell of its own.
build_library() {
  local lib=$1 log="$root/logs/$1.log" started=$SECONDS
  src="$root/src/$lib"
  build="$root/build/$lib"
  : > "$log"
  if [ ! -f "$src/.debian-version" ]; then
    fetch_source "${source_package[$lib]}" "$src" "$log"
  fi
  local version
  version=$(cat "$src/.debian-version")
  say "building $lib $version (log: $log)"
  rm -rf "$build"
  mkdir -p "$build"
  # errexit holds in the subshell only while its status is not being tested: test it afterwards.
  local status
  set +e
  (
    set -e
    "build_$lib"
  ) >> "$log" 2>&1
  status=$?
  set -e
  if [ $status -ne 0 ]; then
    tail -n 25 "$log" >&2
    die "$lib failed to build (full log: $log)"
  fi
  locked tidy_prefix
  printf '%s %s\n' "${source_package[$lib]}" "$version" > "$root/stamps/$lib"
  # The prefix is all that later builds use: the sources and objects (some 300 MB) go.
  rm -rf "$src" "$build"
  say "$lib $version ready in $((SECONDS - started)) s"
}

is_built() { [ -f "$root/stamps/$1" ]; }

# The libraries being built, each in the background; when one fails the others end, with their
# compilers.
declare -A running=()
kill_tree() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2> /dev/null); do kill_tree "$child"; done
  kill "$1" 2> /dev/null || true
}
stop_builds() {
  local pid
  for pid in "${running[@]}"; do kill_tree "$pid"; done
}
trap stop_builds EXIT

# Links a program against all of the prefix (cmake/web/check) and runs it under node.
check_prefix() {
  local log="$root/logs/check.log" build="$root/build/check" font mp3 args
  font=$(find /usr/share/fonts -name Amiri-Regular.ttf -print -quit 2> /dev/null)
  [ -n "$font" ] || die "the check needs the Amiri font (Debian's fonts-hosny-amiri, in scripts/install-deps.sh)"
  mp3=$(find "$repo/assets" -name '*.mp3' -print -quit)
  [ -n "$mp3" ] || die "the check needs an MP3 file under assets/"
  say "checking the prefix: one program linked against every library, run under node (log: $log)"
  rm -rf "$build"
  mkdir -p "$build"
  # The start of a song is enough to decode.
  head -c 200000 "$mp3" > "$build/song.mp3"
  mapfile -t args < <(cmake_args)
  set +e
  (
    set -e
    emcmake cmake -S "$repo/cmake/web/check" -B "$build" "${args[@]}" "-DCHECK_FONT=$font" \
      "-DCHECK_MP3=$build/song.mp3"
    cmake --build "$build" -j "$jobs"
    node --no-experimental-fetch "$build/web_deps_check.js"
  ) > "$log" 2>&1
  local status=$?
  set -e
  if [ $status -ne 0 ]; then
    tail -n 25 "$log" >&2
    die "the libraries were built but the check fails (full log: $log)"
  fi
  grep -E '^(ok|FAIL) ' "$log" | sed 's/^/  /' >&2
  touch "$root/stamps/.checked"
}

main() {
  local wanted=("$@") lib
  [ ${#wanted[@]} -gt 0 ] || wanted=("${all_libraries[@]}")
  for lib in "${wanted[@]}"; do
    [ -n "${source_package[$lib]:-}" ] || die "unknown library '$lib' (known: ${all_libraries[*]})"
  done

  install_tools
  local em_version
  em_version=$(emcc --version 2> /dev/null | awk 'NR == 1 && match($0, /[0-9]+\.[0-9]+\.[0-9]+/) { print substr($0, RSTART, RLENGTH) }')
  [ -n "$em_version" ] || die "could not read emscripten's version from 'emcc --version'"
  root=${ZARVELLO_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/zarvello-web/$em_version}
  prefix=$root/prefix
  jobs=${ZARVELLO_WEB_JOBS:-$(nproc)}
  case "$root" in *%*)
    # emcc warns about -I and -L paths outside its own folders with the path as a format string.
    die "emscripten $em_version's emcc fails on an include path with a '%' in it: choose a cache folder without one (ZARVELLO_WEB_DEPS=...), not $root"
    ;;
  esac
  mkdir -p "$root/logs" "$root/stamps" "$root/src" "$root/build" "$prefix"
  root=$(cd "$root" && pwd)
  prefix=$root/prefix
  # The libraries are built with emcc alone: a compiler launcher from the desktop build's environment
  # has no business here.
  unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
  prepare_emscripten "$em_version"
  export PATH=$root/bin:$PATH

  # Everything wanted, with what it needs, in build order.
  local order=() seen=" "
  add() {
    local l=$1 dep
    case "$seen" in *" $l "*) return ;; esac
    seen+="$l "
    for dep in ${needs[$l]:-}; do add "$dep"; done
    order+=("$l")
  }
  for lib in "${wanted[@]}"; do add "$lib"; done

  local todo=()
  for lib in "${order[@]}"; do is_built "$lib" || todo+=("$lib"); done
  if [ ${#todo[@]} -eq 0 ]; then
    [ -f "$root/stamps/.checked" ] || check_prefix
    say "everything is built already in $prefix"
    return
  fi
  local needs_source=0
  for lib in "${todo[@]}"; do [ -f "$root/src/$lib/.debian-version" ] || needs_source=1; done
  [ $needs_source -eq 0 ] || add_deb_src

  say "building ${todo[*]} into $prefix with $jobs jobs each"
  local started=$SECONDS pending=("${todo[@]}") waiting dep ready finished
  # Every library whose own libraries are built starts at once: configure steps run one check after
  # another, so builds side by side (SDL2's the longest) fill the cores.
  while [ ${#pending[@]} -gt 0 ] || [ ${#running[@]} -gt 0 ]; do
    waiting=()
    for lib in "${pending[@]}"; do
      ready=1
      for dep in ${needs[$lib]:-}; do is_built "$dep" || ready=0; done
      if [ $ready -eq 1 ]; then
        build_library "$lib" &
        running[$lib]=$!
      else
        waiting+=("$lib")
      fi
    done
    pending=("${waiting[@]}")
    [ ${#running[@]} -gt 0 ] || die "${pending[*]} cannot start: what they link is not built"
    finished=""
    wait -n -p finished "${running[@]}" || die "stopping: a library failed to build (its log is named above)"
    for lib in "${!running[@]}"; do
      [ "${running[$lib]}" != "$finished" ] || unset "running[$lib]"
    done
  done
  local lib_missing=0
  for lib in "${all_libraries[@]}"; do is_built "$lib" || lib_missing=1; done
  [ $lib_missing -eq 1 ] || check_prefix
  say "done in $((SECONDS - started)) s: $prefix ($(du -sh "$prefix" | cut -f1))"
  say "use it with: . $(printf '%q' "$root/env.sh")"
}

main "$@"
