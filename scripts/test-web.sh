#!/usr/bin/env bash
# The browser test: the web build played by touch in headless Chromium with a phone's screen, every
# tests/web/*_test.mjs one after another, served by zarvello-author serve-content; then the page's
# delivery test once more against Debian's nginx, as the README's hosting serves it. Builds what it
# needs: the web build (scripts/build-web.sh, with the libraries' cache) and the desktop
# zarvello-author that serves it. Installs Chromium, Node.js, nginx and the test's npm packages when
# missing. Screens go to build-web/shots/; the figures (download sizes, load to first frame, frame
# times) are printed at the end.
#
#   ZARVELLO_WEB_BUILD  a web build folder to test as it is (nothing is built then)
#   ZARVELLO_AUTHOR     a zarvello-author to serve it with (nothing is built then)
#   ZARVELLO_WEB_QUERY  options added to every address the test opens (see tests/web/phone.mjs)
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

scripts/install-deps.sh --browser-test

if [ -n "${ZARVELLO_WEB_BUILD:-}" ]; then
  web=$ZARVELLO_WEB_BUILD
  [ -f "$web/index.html" ] || { echo "test-web: no web build in $web/" >&2; exit 2; }
else
  web=build-web
  scripts/build-web.sh "$web"
fi
if [ -n "${ZARVELLO_AUTHOR:-}" ]; then
  author=$ZARVELLO_AUTHOR
  [ -x "$author" ] || { echo "test-web: $author is not a program" >&2; exit 2; }
else
  author=build/app/author/zarvello-author
  # The desktop build's own folder (scripts/test.sh makes it); only the author tool is built here.
  [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
  cmake --build build --target zarvello-author -j "${ZARVELLO_WEB_JOBS:-$(nproc)}"
fi

# The npm packages as the lock file names them (into tests/web/node_modules/), again only when the
# lock file changed.
stamp=tests/web/node_modules/.installed-from-lock
if ! cmp -s tests/web/package-lock.json "$stamp" 2>/dev/null; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  cp tests/web/package-lock.json "$stamp"
fi

export ZARVELLO_WEB_BUILD ZARVELLO_AUTHOR
ZARVELLO_WEB_BUILD=$(cd "$web" && pwd)
ZARVELLO_AUTHOR=$(cd "$(dirname "$author")" && pwd)/$(basename "$author")
cd tests/web
# One file after another: each plays songs in real time, and the timing cases measure the page
# while nothing else runs beside it.
status=0
for test in *_test.mjs; do
  node --test --test-reporter=spec "$test" || status=1
done
ZARVELLO_WEB_SERVER=nginx node --test --test-reporter=spec delivery_test.mjs || status=1
echo "test-web: $((SECONDS - started)) s" >&2
exit $status
