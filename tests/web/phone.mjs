// What the browser test needs around the page: the content server serving the web build, headless
// Chromium as a phone, fingers on the game's canvas, and what the page reports back.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { startNginx } from './nginx.mjs';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webBuild = path.resolve(process.env.ZARVELLO_WEB_BUILD || path.join(repo, 'build-web'));
export const authorExe = path.resolve(
  process.env.ZARVELLO_AUTHOR || path.join(repo, 'build/app/author/zarvello-author'));
const chromiumExe = process.env.CHROMIUM || '/usr/bin/chromium';

// The canvas the game lays its screens out on (canvas units, origin at the centre, y up).
const kCanvas = { width: 1080, height: 1920 };

// A mid-range Android phone held upright.
export const kPhone = {
  viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/124.0.0.0 Mobile Safari/537.36',
};

// `zarvello-author serve-content content/server --web <build>` on a free loopback port: the page
// and the online songs from one origin, as a developer serves them to a phone. With
// ZARVELLO_WEB_SERVER=nginx, Debian's nginx serves the same folders, as the README's hosting does.
// `web` is the page's folder (the build under test by default); `port` the one a stopped server
// had, to start it again where the page knows it.
export async function startServer(web = webBuild, { port = 0 } = {}) {
  if (process.env.ZARVELLO_WEB_SERVER === 'nginx') return startNginx(web, path.join(repo, 'content/server'), port);
  const child = spawn(authorExe, ['serve-content', path.join(repo, 'content/server'), '--web',
    web, '--port', String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  // A test stopped half-way leaves no server behind.
  process.on('exit', () => child.kill('SIGTERM'));
  const base = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`serve-content said nothing in 5 s: ${err}`)), 5000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)\n/.exec(out);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`serve-content exited ${code}: ${err}`)); });
  });
  return {
    base,
    async stop() {
      if (child.exitCode !== null) return child.exitCode;
      const ended = new Promise((r) => child.on('exit', (code) => r(code)));
      child.kill('SIGTERM');
      return ended;
    },
  };
}

// Headless Chromium with a profile folder of its own, so the game's IndexedDB starts empty and
// lives until the test ends.
// The served build and a phone's browser for the cases of one describe block: `ready` is given
// {server, chromium} once both run, and both are stopped after the block (`done` then runs too).
export function phoneSession(ready, done) {
  let server;
  let chromium;
  before(async () => {
    assert.ok(fs.existsSync(path.join(webBuild, 'index.html')),
      `no web build in ${webBuild}: run scripts/build-web.sh first`);
    server = await startServer();
    chromium = await launchBrowser();
    ready({ server, chromium });
  });
  after(async () => {
    await chromium?.close();
    if (server) assert.equal(await server.stop(), 0, 'serve-content stops cleanly');
    done?.();
  });
}

export async function launchBrowser() {
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvello-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumExe,
    headless: true,
    userDataDir: profileDir,
    // Nothing of Chromium's own on the network (updates, sync, QUIC probes): what the page moves
    // is all the network sees.
    args: [
      '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', // WebGL without a GPU
      '--disable-quic', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
      // Chromium's sandbox refuses to start as root; anyone else keeps it.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profileDir, { recursive: true, force: true });
    },
  };
}

// Installed in every page before its own script: when the first frame came (the setter of
// zarvelloReady) and every animation frame's start and the time its callbacks took, the game's
// main loop among them.
function pageRecorder() {
  let ready = false;
  Object.defineProperty(window, 'zarvelloReady', {
    configurable: true,
    get: () => ready,
    set: (v) => {
      if (v && window.__zvReadyAt === undefined) window.__zvReadyAt = performance.now();
      ready = v;
    },
  });
  window.__zvFrames = []; // [start, work] pairs, milliseconds
  const original = window.requestAnimationFrame.bind(window);
  let frameStart = -1;
  window.requestAnimationFrame = (callback) => original((now) => {
    const began = performance.now();
    if (frameStart !== now) {
      frameStart = now;
      window.__zvFrames.push([now, 0]);
      if (window.__zvFrames.length > 100000) window.__zvFrames.splice(0, 50000);
    }
    try {
      callback(now);
    } finally {
      window.__zvFrames[window.__zvFrames.length - 1][1] += performance.now() - began;
    }
  });
}

// A phone's rule for sound, which headless Chromium does not keep: an audio context starts
// suspended and may resume only once the page has had a touch, a click or a key.
function soundUnlockRule() {
  const Original = window.AudioContext || window.webkitAudioContext;
  if (!Original) return;
  let touched = false;
  for (const type of ['touchend', 'pointerup', 'mousedown', 'click', 'keydown'])
    window.addEventListener(type, () => { touched = true; }, true);
  class PhoneAudioContext extends Original {
    constructor(...args) {
      super(...args);
      super.suspend();
    }
    resume() { return touched ? super.resume() : Promise.resolve(); }
  }
  window.AudioContext = PhoneAudioContext;
  window.webkitAudioContext = PhoneAudioContext;
}

// Lines of the game's standard error (shown as console warnings by the page) that say something
// went wrong: the engine's errors and the program's own failures.
const kGameFailure = /^(error: |zarvello: )/;
const kBrowserGlNote = /^\[\.WebGL-[0-9a-fx]+\]GL Driver Message \(OpenGL, Performance,/;

// A tab as a phone (kPhone unless another is given): the viewport and touch, the recorder, and every console error, game failure
// line, uncaught exception, failed request and error answer it meets, kept in `problems`. What the
// console says is kept in build-web/shots/console-<name>.txt.
// With `soundRule`, the page's sound waits for a touch as on a phone (soundUnlockRule).
export async function openPhonePage(browser, name, { soundRule = false, phone = kPhone } = {}) {
  const page = await browser.newPage();
  await page.emulate(phone);
  await page.evaluateOnNewDocument(pageRecorder);
  if (soundRule) await page.evaluateOnNewDocument(soundUnlockRule);
  const problems = [];
  const responses = [];
  const dir = path.join(webBuild, 'shots');
  fs.mkdirSync(dir, { recursive: true });
  const consoleFile = path.join(dir, `console-${name}.txt`);
  fs.writeFileSync(consoleFile, '');
  page.on('console', (m) => {
    // Chromium's own notes on its software GL (without a GPU it reads each WebGL frame back for
    // its compositor) are the browser's, not the page's.
    if (kBrowserGlNote.test(m.text())) return;
    fs.appendFileSync(consoleFile, `${m.type()}: ${m.text()}\n`);
    if (m.type() === 'error' || (m.type() === 'warn' && kGameFailure.test(m.text())))
      problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`exception: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => {
    responses.push({ url: r.url(), status: r.status(), type: r.headers()['content-type'] });
    if (r.status() >= 400) problems.push(`answer ${r.status()}: ${r.url()}`);
  });
  return { page, problems, responses };
}

// Loads the game at `base` with the command line's options in the address and waits for its
// first frame.
// ZARVELLO_WEB_QUERY adds options to every address while looking into a fault ("{base}" stands
// for the server's address), e.g. "set=update.jsonDataURL={base}version.json".
export async function loadGame(page, base, query, timeoutMs = 60000) {
  const extra = process.env.ZARVELLO_WEB_QUERY?.replaceAll('{base}', base);
  const address = `${base}?${[query, extra].filter((q) => q).join('&')}`;
  await page.goto(address, { waitUntil: 'load', timeout: timeoutMs });
  await page.waitForFunction(() => window.zarvelloReady === true || window.zarvelloError !== undefined,
    { timeout: timeoutMs, polling: 50 });
  const error = await page.evaluate(() => window.zarvelloError);
  if (error !== undefined) throw new Error(`the game did not start: ${error}`);
}

// The song clock's figures the page keeps (window.zarvelloClockFigures), if it keeps them.
export const clockFigures = (page) => page.evaluate(() => window.zarvelloClockFigures || []);

export const sceneOf = (page) => page.evaluate(() => window.zarvelloScene);

export async function waitForScene(page, name, timeoutMs = 20000) {
  await page.waitForFunction((n) => window.zarvelloScene === n, { timeout: timeoutMs, polling: 50 }, name);
}

// The song clock the page exports (seconds; negative without a song).
export async function waitForSongTime(page, seconds, timeoutMs) {
  await page.waitForFunction((s) => (window.Module?._zarvello_song_time?.() ?? -1) >= s,
    { timeout: timeoutMs, polling: 100 }, seconds);
}

export async function waitForReport(page, timeoutMs) {
  await page.waitForFunction(() => window.zarvelloReport !== undefined, { timeout: timeoutMs, polling: 250 });
  const report = await page.evaluate(() => window.zarvelloReport);
  return typeof report === 'string' ? JSON.parse(report) : report;
}

// What the screen shows now: the path (and, for a text, the words) of every text and button on it.
export const shownNow = (page) => page.evaluate(() => {
  window.Module._zarvello_measure(1e9, 1e9);
  return window.zarvelloSmallest.under;
});

// Until the screen shows every one of `pieces` (parts of objects' paths, "LoadingPanel/RetryButton").
export async function waitForShown(page, pieces, timeoutMs) {
  await page.waitForFunction((pieces) => {
    window.Module._zarvello_measure(1e9, 1e9);
    const shown = window.zarvelloSmallest.under;
    return pieces.every((p) => shown.some((u) => u.includes(p)));
  }, { timeout: timeoutMs, polling: 200 }, pieces);
}

// Where canvas point (x, y) lies in the viewport: the game scales its canvas uniformly into the
// canvas element, letterboxed, centred.
export async function toViewport(page, x, y) {
  const r = await page.evaluate(() => {
    const c = document.querySelector('canvas');
    const b = c.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const s = Math.min(r.width / kCanvas.width, r.height / kCanvas.height);
  return { x: r.left + r.width / 2 + x * s, y: r.top + r.height / 2 - y * s };
}

// A finger's tap on canvas point (x, y): down, held for a few frames as a real tap is, up.
export async function tap(page, x, y) {
  const at = await toViewport(page, x, y);
  await page.touchscreen.touchStart(at.x, at.y);
  await new Promise((r) => setTimeout(r, 80));
  await page.touchscreen.touchEnd();
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The download of a load: bytes on the wire and unpacked, by the build's four files.
export async function downloadSizes(page) {
  return page.evaluate(() => performance.getEntriesByType('navigation').concat(
    performance.getEntriesByType('resource')).map((e) => ({
    name: new URL(e.name).pathname, transfer: e.transferSize, body: e.decodedBodySize,
  })));
}

// Frame intervals and per-frame work (milliseconds) of the frames that began in [from, to).
export async function frameFigures(page, from, to) {
  const frames = await page.evaluate(() => window.__zvFrames);
  const within = frames.filter(([start]) => start >= from && start < to);
  const intervals = within.slice(1).map(([start], i) => start - within[i][0]);
  const work = within.map(([, w]) => w);
  const stat = (list) => {
    const sorted = [...list].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return { median: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1] };
  };
  return { frames: within.length, interval: stat(intervals), work: stat(work) };
}

export const pageNow = (page) => page.evaluate(() => performance.now());

export async function shot(page, name) {
  const dir = path.join(webBuild, 'shots');
  fs.mkdirSync(dir, { recursive: true });
  const file = path.join(dir, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

// Fingers driven through the DevTools protocol (Input.dispatchTouchEvent), each landing and lift
// sent at once, without waiting for the page to handle the one before. Each carries the moment
// it happened, as a touch screen's events do: `at` on the page's performance.now() clock (none:
// when the browser gets it). Positions are canvas points.
export async function cdpFingers(page) {
  const cdp = await page.createCDPSession();
  const r = await page.evaluate(() => {
    const b = document.querySelector('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height, origin: performance.timeOrigin };
  });
  const s = Math.min(r.width / kCanvas.width, r.height / kCanvas.height);
  const down = new Map(); // id -> viewport point
  const sent = [];
  const points = () => [...down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id }));
  const when = (at) => (at === undefined ? {} : { timestamp: (r.origin + at) / 1000 });
  return {
    land(id, x, y, at) {
      down.set(id, { x: r.left + r.width / 2 + x * s, y: r.top + r.height / 2 - y * s });
      sent.push(cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(), ...when(at) }));
    },
    lift(id, at) {
      down.delete(id);
      const rest = points();
      sent.push(cdp.send('Input.dispatchTouchEvent', rest.length
        ? { type: 'touchMove', touchPoints: rest, ...when(at) }
        : { type: 'touchEnd', touchPoints: [], ...when(at) }));
    },
    async settle() { await Promise.all(sent); },
  };
}

// The page's performance.now() less this process's, from the quickest of a few round trips.
export async function pageClockOffset(page) {
  let best = { rtt: Infinity, offset: 0 };
  for (let i = 0; i < 15; ++i) {
    const t0 = performance.now();
    const p = await page.evaluate(() => performance.now());
    const t1 = performance.now();
    if (t1 - t0 < best.rtt) best = { rtt: t1 - t0, offset: p - (t0 + t1) / 2 };
  }
  return best.offset;
}

// From now on the page notes its song clock against performance.now() at every animation frame
// and every few milliseconds between them (window.__zvSong: [perf ms, song s] pairs).
export async function recordSongClock(page) {
  await page.evaluate(() => {
    window.__zvSong = [];
    const read = () => {
      const song = window.Module?._zarvello_song_time?.() ?? -1;
      if (song > 0) window.__zvSong.push([performance.now(), song]);
      if (window.__zvSong.length > 200000) window.__zvSong.splice(0, 100000);
    };
    const frame = () => { read(); requestAnimationFrame(frame); };
    requestAnimationFrame(frame);
    setInterval(read, 4);
  });
}

// The straight line song = a + b * perf through the song clock's readings of the last `seconds`,
// once the clock runs at about one second a second.
export async function songClockLine(page, seconds = 3) {
  for (let tries = 0; tries < 50; ++tries) {
    const line = await fitSongClock(page, seconds);
    if (line.readings > 20 && line.b > 0.0008 && line.b < 0.0012) return line;
    await sleep(200);
  }
  const last = await fitSongClock(page, seconds);
  throw new Error(`the song clock does not run: ${JSON.stringify(last)}`);
}

async function fitSongClock(page, seconds) {
  const pairs = await page.evaluate((s) => {
    const all = window.__zvSong || [];
    const last = all.length ? all[all.length - 1][0] : 0;
    return all.filter(([p]) => p >= last - s * 1000);
  }, seconds);
  const n = pairs.length;
  let sp = 0, ss = 0, spp = 0, sps = 0;
  for (const [p, s] of pairs) { sp += p; ss += s; spp += p * p; sps += p * s; }
  const b = (n * sps - sp * ss) / (n * spp - sp * sp);
  return { a: (ss - b * sp) / n, b, readings: n };
}

// Waits in this process until the page's performance.now() reaches `pagePerf`: a timer to a few
// milliseconds before, then a spin.
export async function untilPagePerf(pagePerf, offset) {
  const at = pagePerf - offset;
  const ahead = at - performance.now() - 4;
  if (!Number.isFinite(at) || ahead > 120000) throw new Error(`no waiting ${ahead} ms for page time ${pagePerf}`);
  if (ahead > 0) await sleep(ahead);
  while (performance.now() < at) { /* spin */ }
}

export const median = (list) => {
  const sorted = [...list].sort((a, b) => a - b);
  const m = sorted.length >> 1;
  return sorted.length % 2 ? sorted[m] : (sorted[m - 1] + sorted[m]) / 2;
};
