#!/usr/bin/env bash
# The browser test: the web build (build-web/, made by scripts/build-web.sh) played by touch in
# headless Chromium with a phone's screen, served by zarvello-author serve-content. Installs
# Chromium, Node.js and the test's npm packages when missing; builds nothing.
# Screens go to build-web/shots/; the figures (download sizes, load to first frame, frame times)
# are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
web=${ZARVELLO_WEB_BUILD:-build-web}
author=${ZARVELLO_AUTHOR:-build/app/author/zarvello-author}
if [ ! -f "$web/index.html" ]; then
  echo "test-web: no web build in $web/: run scripts/build-web.sh first" >&2
  exit 2
fi
if [ ! -x "$author" ]; then
  echo "test-web: $author is missing (it serves the build): build it with" >&2
  echo "  cmake -S . -B build -G Ninja && cmake --build build --target zarvello-author" >&2
  exit 2
fi

scripts/install-deps.sh --browser-test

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
# One file after another: the timing cases measure the page while nothing else runs beside it.
failed=0
for test in ./*_test.mjs; do
  node --test --test-reporter=spec "$test" || failed=1
done
exit $failed
