#!/usr/bin/python3
"""Makes Zarvello's own catalogue from songs.py and artists.py.

For every song: the arrangement MIDI (content/arrangements/), its audio (fluidsynth, then lame), the
chart MIDI on the same beat grid, and the song's cover. For every artist: the portraits. Then the
charts are imported with the game's own tool (zarvello-author import-midi), the hold notes marked
(apply-holds), the data assets written and the catalogue exported (export-catalogue).

A shipped song's files go among the game's assets (assets/StreamingAssets/<slug>.midi,
assets/Resources/Audio/<slug>.mp3, assets/Resources/Levels/<slug>.json); an online song's audio
and chart go to the content server's folder (content/server/songs/audio/<slug>.mp3 and
content/server/songs/midi/<slug>.json), its chart MIDI to content/online-charts/.

Audio is rendered again only when the arrangement MIDI changed or the MP3 is missing, so a run after
a chart change takes seconds. Run through make_all.sh, which builds the tool first.
"""

import argparse
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from artists import ARTISTS, ChannelLink  # noqa: E402
from songkit import arrange, chart, midi, mp3, render  # noqa: E402
from songs import SONGS  # noqa: E402
import pictures  # noqa: E402
import game_sprites  # noqa: E402

ROOT = HERE.parent
ASSETS = ROOT / "assets"
RESOURCES = ASSETS / "Resources"
STREAMING = ASSETS / "StreamingAssets"
SERVER = HERE / "server"
ARRANGEMENTS = HERE / "arrangements"
# Chart MIDI of the online songs: outside the served folder, which holds only what the game fetches.
ONLINE_CHARTS = HERE / "online-charts"


def Cover(slug):
    """The resource name of a song's cover."""
    return f"Sprites/Songs/{slug}"


def Portrait(slug, index):
    return f"Sprites/Artists/{slug}_{index + 1}"


def Log(text):
    print(text, flush=True)


def AudioPath(song):
    if song.get("online"):
        return SERVER / "songs" / "audio" / f"{song['slug']}.mp3"
    return RESOURCES / "Audio" / f"{song['slug']}.mp3"


def ChartMidiPath(song):
    folder = ONLINE_CHARTS if song.get("online") else STREAMING
    return folder / f"{song['slug']}.midi"


def MakeSong(song, forceAudio):
    slug = song["slug"]
    arrangement = arrange.Arrange(slug, song["music"])
    ARRANGEMENTS.mkdir(parents=True, exist_ok=True)
    arrangementPath = ARRANGEMENTS / f"{slug}.mid"
    previous = arrangementPath.read_bytes() if arrangementPath.exists() else None
    midi.WriteArrangement(arrangementPath, arrangement, slug)
    audio = AudioPath(song)
    if forceAudio or previous != arrangementPath.read_bytes() or not audio.exists():
        Log(f"{slug}: rendering audio")
        render.RenderSong(arrangementPath, audio)
    seconds = mp3.Decode(audio).lengthSeconds
    tempo = arrangement.tempoMap.changes[0][1]
    made = {"seconds": seconds, "bpm": round(arrangement.tempoMap.Bpm(tempo), 2), "holds": []}
    if not 60 <= seconds <= 150:
        raise SystemExit(f"{slug}: the song lasts {seconds:.1f} s, outside 60 to 150 s")
    if song.get("chart") == "chart-midi":
        Log(f"{slug}: {seconds:.1f} s, charted from its arrangement by chart-midi")
        return made

    chosen = chart.BuildChart(slug, arrangement, song["difficulty"])
    chartPath = ChartMidiPath(song)
    chartPath.parent.mkdir(parents=True, exist_ok=True)
    midi.WriteChart(chartPath, arrangement.tempoMap, arrangement.beatsPerBar, slug, chosen.notes)
    Log(f"{slug}: {seconds:.1f} s, {chosen.playableCount} notes ({chosen.density:.2f}/s), "
        f"{len(chosen.holds)} holds, {chosen.coinCount} coins")
    made["holds"] = chosen.holds
    return made


def GameAsset(song, made, artistIndex):
    difficulties = chart.DIFFICULTIES
    moods = list(pictures.MOOD_COLOURS)
    return {
        "slug": song["slug"],
        "Name": song["Name"],
        "Description": song["Description"],
        "Icon": Cover(song["slug"]),
        "duration": round(made["seconds"], 2),
        "bpm": made["bpm"],
        "isAd": song.get("isAd", False),
        "isCoin": song.get("isCoin", False),
        "isGem": song.get("isGem", False),
        "online": song.get("online", False),
        "difficulty": difficulties.index(song["difficulty"]),
        "mood": moods.index(song["mood"]),
        "artists": [artistIndex[a] for a in song["artists"]],
        "artistsSlugs": list(song["artists"]),
    }


def ArtistAsset(artist):
    return {
        "slug": artist["slug"],
        "name": artist["name"],
        "channelLink": ChannelLink(artist["slug"]),
        "isProducer": artist["isProducer"],
        "Icon": [Portrait(artist["slug"], i) for i in range(artist["pictures"])],
        "description": artist["description"],
    }


def WriteJson(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")


def Author(tool, *args):
    subprocess.run([str(tool), *map(str, args)], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--author", required=True, help="the zarvello-author executable")
    parser.add_argument("--render", action="store_true", help="render every song's audio again")
    options = parser.parse_args()

    artistIndex = {a["slug"]: i for i, a in enumerate(ARTISTS)}
    for song in SONGS:
        unknown = [a for a in song["artists"] if a not in artistIndex]
        if unknown:
            raise SystemExit(f"{song['slug']}: unknown artists {unknown}")

    # Charts of earlier runs are made again from scratch: a song taken out leaves nothing behind.
    for folder in (STREAMING, ONLINE_CHARTS):
        for old in folder.glob("*.midi"):
            old.unlink()

    made = {song["slug"]: MakeSong(song, options.render) for song in SONGS}

    for song in SONGS:
        pictures.DrawCover(RESOURCES / (Cover(song["slug"]) + ".png"), song["slug"],
                           song["mood"])
    for artist in ARTISTS:
        for i in range(artist["pictures"]):
            pictures.DrawArtist(RESOURCES / (Portrait(artist["slug"], i) + ".png"),
                                artist["slug"], i)

    pictures.DrawLogo(RESOURCES / "Sprites" / "Logo" / "logo.png")
    pictures.DrawLogo(RESOURCES / "Sprites" / "Logo" / "logo_gold.png", gold=True)
    game_sprites.DrawAll()

    # Import with the game's tool, so the charts hold exactly what the game's import makes.
    levels = RESOURCES / "Levels"
    for old in levels.glob("*.json"):
        old.unlink()
    levels.mkdir(parents=True, exist_ok=True)
    Author(options.author, "import-midi", "--streaming-assets", STREAMING, "--data", ASSETS)
    serverCharts = SERVER / "songs" / "midi"
    serverCharts.mkdir(parents=True, exist_ok=True)
    for old in serverCharts.glob("*.json"):
        old.unlink()
    with tempfile.TemporaryDirectory() as data:
        (pathlib.Path(data) / "Resources" / "Levels").mkdir(parents=True)
        Author(options.author, "import-midi", "--streaming-assets", ONLINE_CHARTS, "--data",
               data)
        for imported in (pathlib.Path(data) / "Resources" / "Levels").glob("*.json"):
            shutil.copy(imported, serverCharts / imported.name)

    # Songs charted from their arrangement, by the same tool anyone's arrangement would go through.
    for song in SONGS:
        if song.get("chart") != "chart-midi":
            continue
        slug = song["slug"]
        with tempfile.TemporaryDirectory() as data:
            Author(options.author, "chart-midi", "--midi", ARRANGEMENTS / f"{slug}.mid",
                   "--audio", AudioPath(song), "--difficulty", song["difficulty"], "--slug", slug,
                   "--data", data)
            folder = serverCharts if song.get("online") else levels
            shutil.copy(pathlib.Path(data) / "Resources" / "Levels" / f"{slug}.json",
                        folder / f"{slug}.json")

    holds = {slug: [[t, lane] for t, lane in m["holds"]] for slug, m in made.items() if m["holds"]}
    with tempfile.TemporaryDirectory() as folder:
        holdsPath = pathlib.Path(folder) / "holds.json"
        WriteJson(holdsPath, holds)
        Author(options.author, "apply-holds", "--holds", holdsPath, "--levels", levels,
               "--levels", serverCharts)

    databases = RESOURCES / "Databases"
    WriteJson(databases / "LevelsDatabase.json",
              {"levels": [GameAsset(s, made[s["slug"]], artistIndex) for s in SONGS]})
    WriteJson(databases / "ArtistsDatabase.json", {"artists": [ArtistAsset(a) for a in ARTISTS]})
    Author(options.author, "export-catalogue", "--data", ASSETS)


if __name__ == "__main__":
    main()
