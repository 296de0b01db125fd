// The chart import of `zarvello-author import-midi`, done with @tonejs/midi: every *.midi file of a
// folder, in name order, becomes <data>/Resources/Levels/<slug>.json with the same bytes ours
// writes. The benchmark beside ours runs it as a whole process.
//
//     node tonejs_import.cjs STREAMING_ASSETS_DIR DATA_DIR NODE_MODULES_DIR
//
// Exits 3 when @tonejs/midi is not in NODE_MODULES_DIR, 1 when a file does not convert.
"use strict";
const fs = require("fs");
const path = require("path");

const [streaming, data, modules] = process.argv.slice(2);
let Midi;
try {
  ({ Midi } = require(path.join(modules, "@tonejs", "midi")));
} catch (e) {
  console.error(`tonejs_import: @tonejs/midi is not installed in ${modules}`);
  process.exit(3);
}

const DEFAULT_TEMPO = 500000; // µs per quarter note until the first set-tempo event

// Ticks to whole microseconds: Σ ticks × tempo over the segments, divided once at the end. The
// sums stay below 2^53 for any file under an hour, so plain numbers hold them exactly.
function tempoMap(ppq, tempos) {
  const tpq = ppq > 0 ? ppq : 1;
  const byTick = [];
  // The header lists them by tick (a stable sort): of several at one tick the last one wins.
  for (const t of tempos) {
    const change = { tick: t.ticks, tempo: Math.round(60000000 / t.bpm) };
    if (byTick.length && byTick[byTick.length - 1].tick === change.tick) byTick[byTick.length - 1] = change;
    else byTick.push(change);
  }
  const segments = [{ start: 0, tempo: DEFAULT_TEMPO, numerator: 0 }];
  for (const c of byTick) {
    const last = segments[segments.length - 1];
    if (c.tick <= last.start) {
      last.tempo = c.tempo;
      continue;
    }
    segments.push({ start: c.tick, tempo: c.tempo, numerator: last.numerator + (c.tick - last.start) * last.tempo });
  }
  return (tick) => {
    if (tick <= 0) return 0;
    let lo = 0;
    let hi = segments.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (segments[mid].start <= tick) lo = mid + 1;
      else hi = mid;
    }
    const s = segments[lo - 1];
    return Math.floor((s.numerator + (tick - s.start) * s.tempo) / tpq);
  };
}

// Minutes and seconds of the clock and whole milliseconds; the hours are not counted.
function chartSeconds(micros) {
  return (Math.floor(micros / 60000000) % 60) * 60.0 + (Math.floor(micros / 1000000) % 60) +
    (Math.floor(micros / 1000) % 1000) / 1000.0;
}

function convert(file, slug) {
  const midi = new Midi(fs.readFileSync(file));
  const notes = [];
  // Each track's notes stand in note-on order; a stable sort by start keeps ties in track order.
  for (const track of midi.tracks) for (const n of track.notes) notes.push(n);
  notes.sort((a, b) => a.ticks - b.ticks);
  const micros = tempoMap(midi.header.ppq, midi.header.tempos);
  const numbers = notes.map((n) => n.midi).join(",");
  const times = notes.map((n) => String(chartSeconds(micros(n.ticks)))).join(",");
  const lengths = notes.map((n) => String(chartSeconds(micros(n.durationTicks)) * 10)).join(",");
  return `{"slug":${JSON.stringify(slug)},"noteNumbers":[${numbers}],"timeStamps":[${times}],"lengths":[${lengths}]}`;
}

// As ours writes a chart: a temporary file beside it, renamed over it (not flushed to disk).
function writeInPlace(file, text) {
  const temp = file + ".tmp-tonejs";
  fs.writeFileSync(temp, text);
  fs.renameSync(temp, file);
}

console.error(`Streaming Assets Path: ${streaming}`);
const names = fs.readdirSync(streaming)
  .filter((n) => n.endsWith(".midi") && fs.statSync(path.join(streaming, n)).isFile())
  .sort();
const levels = path.join(data, "Resources", "Levels");
for (const name of names) {
  console.error(name);
  const slug = name.slice(0, -".midi".length).split(" ")[0];
  if (!slug) {
    console.error(`tonejs_import: ${name} gives no slug`);
    process.exit(1);
  }
  writeInPlace(path.join(levels, `${slug}.json`), convert(path.join(streaming, name), slug));
}
