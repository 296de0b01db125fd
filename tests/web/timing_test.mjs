// Timing on a phone: the densest song we ship played by fingers that land exactly at the notes'
// times on the page's own song clock (or a set amount late), sent through the DevTools protocol
// while the page draws the song, with the phone's sound-unlock rule kept. The page reports the
// judged error of every hit. Run by scripts/test-web.sh (after scripts/build-web.sh).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  cdpFingers, launchBrowser, loadGame, median, openPhonePage, pageClockOffset, recordSongClock, repo,
  shot, sleep, songClockLine, startServer, tap, untilPagePerf, waitForSongTime, webBuild, phoneSession,
} from './phone.mjs';

const catalogue = JSON.parse(fs.readFileSync(
  path.join(repo, 'assets/Resources/Databases/LevelsDatabase.json'), 'utf8')).levels;
const kLaneNotes = [65, 67, 69, 71];
const kLaneX = [-405, -135, 135, 405];
const kHitY = -400;
const kInertTop = [-380, 860]; // the game scene's top band: the first touch, for the sound
const kStartButton = [0, -500]; // the song intro panel's start button

// The shipped song with the most notes, and its notes (lane, seconds) in time order.
function densest() {
  let best = null;
  catalogue.forEach((level, id) => {
    if (level.online) return;
    const chart = JSON.parse(fs.readFileSync(
      path.join(repo, `assets/Resources/Levels/${level.slug}.json`), 'utf8'));
    const notes = [];
    chart.noteNumbers.forEach((n, i) => {
      if (kLaneNotes.includes(n)) notes.push({ lane: kLaneNotes.indexOf(n), t: chart.timeStamps[i] });
    });
    if (!best || notes.length > best.notes.length) best = { id, slug: level.slug, notes };
  });
  best.notes.sort((a, b) => a.t - b.t);
  return best;
}

// Installed in the page before its own script: every node connected to the speaker is also
// connected to an AudioWorklet that records what goes out, in blocks of 4096 frames with the
// audio context's frame they start at (window.__zvTap.blocks), and the context's output
// timestamps are sampled at every animation frame (window.__zvTap.stamps).
function outputTap() {
  const tap = { blocks: [], stamps: [], ready: false };
  window.__zvTap = tap;
  const code = `class Tap extends AudioWorkletProcessor {
    constructor() { super(); this.buffer = new Float32Array(4096); this.n = 0; this.first = 0; }
    process(inputs) {
      const ch = inputs[0] && inputs[0][0];
      if (!ch) return true;
      if (this.n === 0) this.first = currentFrame;
      this.buffer.set(ch, this.n);
      this.n += ch.length;
      if (this.n >= this.buffer.length) {
        this.port.postMessage({ frame: this.first, samples: this.buffer.slice(0, this.n) });
        this.n = 0;
      }
      return true;
    }
  }
  registerProcessor('zv-tap', Tap);`;
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (destination, ...rest) {
    const result = connect.call(this, destination, ...rest);
    if (destination instanceof AudioDestinationNode && !this.__zvTapped) {
      this.__zvTapped = true;
      const ctx = destination.context;
      const source = this;
      ctx.audioWorklet.addModule(URL.createObjectURL(new Blob([code], { type: 'text/javascript' }))).then(() => {
        const node = new AudioWorkletNode(ctx, 'zv-tap', { numberOfInputs: 1, numberOfOutputs: 0 });
        node.port.onmessage = (e) => { if (tap.blocks.length < 4000) tap.blocks.push(e.data); };
        connect.call(source, node);
        tap.ready = true;
        const stamp = () => {
          const ts = ctx.getOutputTimestamp();
          tap.stamps.push([ts.contextTime, ts.performanceTime, ctx.sampleRate]);
          if (tap.stamps.length > 20000) tap.stamps.splice(0, 10000);
          requestAnimationFrame(stamp);
        };
        requestAnimationFrame(stamp);
      });
    }
    return result;
  };
}

// The lag (frames) within ±`range` at which `block` best matches `song` (song[range + lag ...]),
// by normalised cross-correlation, and how well.
function bestLag(block, song, range) {
  let best = { lag: 0, score: -Infinity };
  let bb = 0;
  for (const v of block) bb += v * v;
  for (let lag = -range; lag <= range; ++lag) {
    let dot = 0, ss = 0;
    const at = range + lag;
    for (let i = 0; i < block.length; ++i) {
      const v = song[at + i];
      dot += block[i] * v;
      ss += v * v;
    }
    const score = dot / Math.sqrt(bb * ss + 1e-12);
    if (score > best.score) best = { lag, score };
  }
  return best;
}

const figures = [];
const figure = (line) => { figures.push(line); console.log(`figure: ${line}`); };

describe('timing on a phone', { timeout: 15 * 60 * 1000 }, () => {
  let server;
  let chromium;
  const song = densest();

  phoneSession((s) => ({ server, chromium } = s), () => {
    if (figures.length) console.log(`figures:\n  ${figures.join('\n  ')}`);
  });

  // Plays the song to `until` seconds, every note tapped `lateMs` after its time at the hit line
  // of its lane, each finger lifted 30 ms later; the page's judged errors (ms) and counts.
  async function playByTouch(name, lateMs, { throttle = 1, until = 28 } = {}) {
    const { page, problems } = await openPhonePage(chromium.browser, name, { soundRule: true });
    if (throttle > 1) {
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    }
    await loadGame(page, server.base, `scene=GameScene&song=${song.id}`, 120000);
    // ZARVELLO_WEB_SDL_STAMPS=1 measures the page as it was: touches dated when SDL's handler ran.
    if (process.env.ZARVELLO_WEB_SDL_STAMPS) await page.evaluate(() => { delete window.Module.zarvelloEventAge; });
    await tap(page, ...kInertTop);
    await sleep(3000 * throttle); // the intro panel's entrance
    await tap(page, ...kStartButton);
    await waitForSongTime(page, 0.3, 30000);
    await recordSongClock(page);
    await waitForSongTime(page, 2.2, 30000); // the clock has run a while; the first note is at 3.2 s
    // The moments the page's own handlers see on the touches, against those sent.
    await page.evaluate(() => {
      window.__zvLandings = [];
      window.addEventListener('touchstart', (ev) => window.__zvLandings.push(ev.timeStamp), true);
    });
    const offset = await pageClockOffset(page);
    const fingers = await cdpFingers(page);
    const notes = song.notes.filter((n) => n.t <= until && n.t > 3);
    const events = [];
    notes.forEach((n, i) => {
      events.push({ t: n.t + lateMs / 1000, land: true, id: i, lane: n.lane });
      events.push({ t: n.t + lateMs / 1000 + 0.03, land: false, id: i });
    });
    events.sort((a, b) => a.t - b.t || (a.land ? 1 : -1));
    const sentAt = [];
    let line = await songClockLine(page, 1.5);
    let fitted = performance.now();
    for (const e of events) {
      let at = (e.t - line.a) / line.b;
      // The line is fitted again now and then, when the next touch leaves time for it.
      if (performance.now() - fitted > 1000 && at - offset - performance.now() > 250) {
        line = await songClockLine(page);
        fitted = performance.now();
        at = (e.t - line.a) / line.b;
      }
      // Sent a little after its moment, so that no touch reaches the page before it happened.
      await untilPagePerf(at + 5, offset);
      if (e.land) sentAt.push(at);
      if (e.land) fingers.land(e.id, kLaneX[e.lane], kHitY, at);
      else fingers.lift(e.id, at);
    }
    await fingers.settle();
    await waitForSongTime(page, until + 0.1 + lateMs / 1000, 60000);
    const hits = await page.evaluate(() => { Module._zarvello_publish_hits(); return window.zarvelloHits; });
    const landings = await page.evaluate(() => window.__zvLandings);
    const stampErrors = landings.map((t, i) => t - sentAt[i]).filter((d) => Number.isFinite(d));
    await shot(page, name);
    await page.close();
    const errors = hits.errors.map((e) => e * 1000 - lateMs);
    fs.writeFileSync(path.join(webBuild, 'shots', `${name}-errors.json`), JSON.stringify(errors));
    const worst = errors.reduce((m, e) => (Math.abs(e) > Math.abs(m) ? e : m), 0);
    return { notes: notes.length, hits: hits.hits, misses: hits.misses, errors, median: median(errors), worst,
      stamped: median(stampErrors), problems };
  }

  const describeRun = (what, r) => figure(`${what}: ${r.hits} of ${r.notes} notes hit, ${r.misses} missed; judged ` +
    `error less the lateness: median ${r.median.toFixed(1)} ms, largest ${r.worst.toFixed(1)} ms (touch events ` +
    `stamped ${r.stamped.toFixed(2)} ms from their moments)`);

  it('touches at the notes\' times are judged on time while the page draws the densest song', async () => {
    const r = await playByTouch('timing-on-time', 0);
    describeRun(`${song.slug}, on time`, r);
    assert.equal(r.misses, 0, 'no note missed');
    assert.equal(r.hits, r.notes, 'every note hit');
    assert.ok(Math.abs(r.median) <= 3, `median judged error ${r.median} ms`);
    assert.deepEqual(r.problems, []);
  });

  it('touches 40 ms late are judged 40 ms late, and 90 ms late still hit', async () => {
    const late = await playByTouch('timing-40-late', 40);
    describeRun(`${song.slug}, 40 ms late`, late);
    assert.equal(late.hits, late.notes);
    assert.ok(Math.abs(late.median) <= 3, `median judged error ${late.median + 40} ms for 40 ms late`);
    const later = await playByTouch('timing-90-late', 90);
    describeRun(`${song.slug}, 90 ms late`, later);
    assert.equal(later.misses, 0, 'no note missed');
    assert.equal(later.hits, later.notes, 'every note hit');
  });

  it('the song clock tells what the page is heard to play', async () => {
    const { page, problems } = await openPhonePage(chromium.browser, 'clock-heard', { soundRule: true });
    await page.evaluateOnNewDocument(outputTap);
    await loadGame(page, server.base, `scene=GameScene&song=${song.id}&autoplay`, 120000);
    await tap(page, ...kInertTop);
    await waitForSongTime(page, 3, 60000);
    await recordSongClock(page);
    await waitForSongTime(page, 15, 60000);
    const line = await songClockLine(page, 10);
    const { blocks, stamps } = await page.evaluate(() => ({ blocks: window.__zvTap.blocks.map((b) => ({
      frame: b.frame, samples: Array.from(b.samples) })), stamps: window.__zvTap.stamps }));
    assert.ok(blocks.length > 50, `the output was recorded (${blocks.length} blocks)`);
    const rate = stamps[stamps.length - 1][2];
    const [ctxTime, perfTime] = stamps[stamps.length - 1];
    // What the clock takes off beyond SDL's one buffer of 2048 frames (app/game/web/audio_clock.js).
    const latency = await page.evaluate((r) => Math.max(0, (window.Module.zarvelloQueuedSeconds ?? 0) - 2048 / r) * 1000,
      rate);
    const range = Math.round(rate * 0.15);
    const differences = [];
    // Blocks of the last ten seconds that carry sound: when each was heard, and where in the song.
    for (const b of blocks.filter((_, i) => i % 4 === 0)) {
      const heardAt = perfTime + (b.frame / rate - ctxTime) * 1000; // page milliseconds
      const clock = line.a + line.b * heardAt;
      if (clock < 4 || clock > 14.5) continue;
      let energy = 0;
      for (const v of b.samples) energy += v * v;
      if (energy / b.samples.length < 1e-5) continue;
      const song = await page.evaluate((first, frames) => {
        window.Module._zarvello_publish_song_samples(first, frames);
        return { rate: window.zarvelloSongSamples.rate, samples: Array.from(window.zarvelloSongSamples.samples) };
      }, Math.round(clock * rate) - range, b.samples.length + 2 * range);
      assert.equal(song.rate, rate, 'the song plays at the output\'s rate');
      const match = bestLag(b.samples, song.samples, range);
      if (match.score < 0.8) continue;
      // The sound heard at `heardAt` is the song at clock + lag; the clock stood at `clock`.
      differences.push(-match.lag / rate * 1000);
    }
    assert.ok(differences.length >= 10, `enough blocks matched the song (${differences.length})`);
    const m = median(differences);
    figure(`song clock minus heard (${differences.length} blocks): median ${m.toFixed(1)} ms, from ` +
      `${Math.min(...differences).toFixed(1)} to ${Math.max(...differences).toFixed(1)} ms; the page's audio ` +
      `holds ${latency.toFixed(1)} ms more than SDL's buffer (without it in the clock: ${(m + latency).toFixed(1)} ms)`);
    assert.ok(Math.abs(m) <= 5, `song clock minus heard, median ${m} ms`);
    assert.deepEqual(problems, []);
    await page.close();
  });

  // A figure only: a phone four times slower than this machine draws a few frames a second.
  it('with the CPU four times slower, says how touches on time are judged', async () => {
    const r = await playByTouch('timing-throttled', 0, { throttle: 4, until: 20 });
    describeRun(`${song.slug}, on time, CPU throttled 4x`, r);
    assert.ok(r.hits > 0, 'the song was played');
  });
});

