#!/bin/sh
# Makes our whole catalogue again: audio, charts, pictures and databases (see build.py).
# Needs the content tools, which the game itself never needs:
#   apt-get install fluidsynth fluid-soundfont-gm lame ffmpeg libebur128-1 python3-mido python3-pil
# Set ZARVELLO_AUTHOR to use a zarvello-author already built; otherwise it is built here.
# Pass --render to render every song's audio again even where its arrangement did not change.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
if [ -z "${ZARVELLO_AUTHOR:-}" ]; then
    cmake -S "$root" -B "$root/build-content" -G Ninja \
        -DZARVELLO_ONLY="engine;engine/mp3;platform/midi;platform/nrbf;game/catalogue;game/profile;app" >/dev/null
    ninja -C "$root/build-content" zarvello-author >/dev/null
    ZARVELLO_AUTHOR="$root/build-content/app/author/zarvello-author"
fi
exec /usr/bin/python3 "$here/build.py" --author "$ZARVELLO_AUTHOR" "$@"
