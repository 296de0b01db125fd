// What the page moves over the network, as a phone meets it, read from the DevTools protocol's
// network events of the tab and of the page's service worker: a first visit brings the program,
// its fonts and pictures, compressed, and no song; a second visit comes from what the browser
// kept; a song is fetched the first time it is played, with its download panel, and once played it
// plays again with the server stopped, while one never played meets the server gone with its
// failure and retry, and plays once the server is back; a new build takes over whole at the next start. Run by scripts/test-web.sh, against serve-content and (with
// ZARVELLO_WEB_SERVER=nginx) against nginx.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  launchBrowser, loadGame, openPhonePage, repo, shot, shownNow, sleep, startServer, tap, waitForReport,
  waitForShown, waitForSongTime, webBuild,
} from './phone.mjs';

const catalogue = JSON.parse(fs.readFileSync(
  path.join(repo, 'assets/Resources/Databases/LevelsDatabase.json'), 'utf8')).levels;
// The shortest free song that comes with the game: fetched from the page's server when first played.
const kSong = catalogue.reduce((best, l, i) =>
  (!l.online && !l.isAd && !l.isCoin && !l.isGem && (best < 0 || l.duration < catalogue[best].duration) ? i : best), -1);
// The next shortest: a song the player has never played when the server goes away.
const kUnplayed = catalogue.reduce((best, l, i) =>
  (i !== kSong && !l.online && !l.isAd && !l.isCoin && !l.isGem &&
    (best < 0 || l.duration < catalogue[best].duration) ? i : best), -1);
const kInertTop = [-380, 860]; // the game scene's top band: a touch there presses nothing
const kRetry = [0, 30]; // the loading panel's retry, where its slider was
const MiB = 1024 * 1024;
const KiB = 1024;
const serverName = process.env.ZARVELLO_WEB_SERVER === 'nginx' ? 'nginx' : 'serve-content';
// Against nginx the songs are the same files over another server: the first seconds of each play
// show that they come and are kept, and the serve-content run plays them to their end.
const kPlay = serverName === 'nginx' ? '&seconds=15' : '';
// What a play's report must show: the whole song, or as far as it went, every note hit.
function assertPlayed(report, song) {
  assert.equal(report.song.slug, song.slug);
  assert.equal(report.lost, false);
  assert.equal(report.score.totalMiss, 0, 'the bot missed nothing');
  if (kPlay) {
    assert.ok(report.score.notesIndex > 0, 'the song was being played');
  } else {
    assert.equal(report.ended, true, 'played to its end');
    assert.equal(report.score.totalHits, report.song.count, 'the bot hit every note');
  }
}

const figures = [];
const figure = (line) => { figures.push(line); console.log(`figure (${serverName}): ${line}`); };

// Every request of the tab, and of the service worker while it runs: bytes on the wire (headers
// and body as received, compressed or not) and how it was answered. Answers the service worker or
// the browser's cache gave cost the network nothing; the worker's own requests are counted where it
// makes them.
class Traffic {
  constructor() { this.requests = new Map(); }

  async watch(session, who) {
    await session.send('Network.enable');
    const entry = (id) => {
      const key = `${who}:${id}`;
      if (!this.requests.has(key)) this.requests.set(key, { who, bytes: 0, local: false, done: false });
      return this.requests.get(key);
    };
    session.on('Network.requestWillBeSent', (e) => { entry(e.requestId).url = e.request.url; });
    session.on('Network.requestServedFromCache', (e) => { entry(e.requestId).local = true; });
    session.on('Network.responseReceived', (e) => {
      const r = entry(e.requestId);
      r.status = e.response.status;
      r.encoding = Object.entries(e.response.headers).find(([k]) => k.toLowerCase() === 'content-encoding')?.[1];
      r.local ||= Boolean(e.response.fromServiceWorker || e.response.fromDiskCache || e.response.fromPrefetchCache);
    });
    session.on('Network.dataReceived', (e) => { entry(e.requestId).bytes += e.encodedDataLength; });
    session.on('Network.loadingFinished', (e) => {
      const r = entry(e.requestId);
      r.bytes = Math.max(r.bytes, e.encodedDataLength);
      r.done = true;
    });
  }

  mark() { return new Set(this.requests.keys()); }

  // Bytes that crossed the network since `mark` (all when none).
  since(mark = new Set()) {
    const list = [...this.requests].filter(([k, r]) => !mark.has(k) && !r.local).map(([, r]) => r);
    return { bytes: list.reduce((n, r) => n + r.bytes, 0), list };
  }

  find(mark, ending) {
    return [...this.requests].filter(([k, r]) => !mark.has(k) && r.url?.split('?')[0].endsWith(ending))
      .map(([, r]) => r);
  }
}

function describeTraffic(list) {
  return list.filter((r) => r.bytes > 0 && r.url).sort((a, b) => b.bytes - a.bytes).slice(0, 8)
    .map((r) => `${new URL(r.url).pathname} ${(r.bytes / KiB).toFixed(1)} KiB${r.encoding ? ` (${r.encoding})` : ''} [${r.who}]`)
    .join(', ');
}

// The service worker has its page files and controls the next visit.
async function waitForKeptPage(page) {
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.active?.state === 'activated';
  }, { timeout: 60000, polling: 200 });
}

describe(`the page's delivery (${serverName})`, { timeout: 15 * 60 * 1000 }, () => {
  let server;
  let chromium;
  const traffic = new Traffic();
  let played = false;
  let base; // the server's address, kept for the visit after it stopped

  before(async () => {
    assert.ok(fs.existsSync(path.join(webBuild, 'index.html')),
      `no web build in ${webBuild}: run scripts/build-web.sh first`);
    assert.ok(kSong >= 0, 'a free song comes with the game');
    server = await startServer();
    base = server.base;
    chromium = await launchBrowser();
    // The service worker's own requests, each time it starts.
    const watchWorker = async (target) => {
      if (target.type() !== 'service_worker') return;
      await traffic.watch(await target.createCDPSession(), 'service worker');
    };
    chromium.browser.on('targetcreated', (t) => { watchWorker(t).catch(() => {}); });
    for (const t of chromium.browser.targets()) await watchWorker(t);
  });
  after(async () => {
    await chromium?.close();
    if (server) await server.stop();
    if (figures.length) console.log(`figures (${serverName}):\n  ${figures.join('\n  ')}`);
  });

  it('a first visit moves at most 6 MiB before the first frame, the program compressed, no song', async () => {
    const { page, problems } = await openPhonePage(chromium.browser, `delivery-first-${serverName}`);
    await traffic.watch(await page.createCDPSession(), 'page');
    const mark = traffic.mark();
    await loadGame(page, server.base, '');
    const first = traffic.since(mark);
    figure(`first visit, before the first frame: ${(first.bytes / MiB).toFixed(2)} MiB in ` +
      `${Math.round(await page.evaluate(() => window.__zvReadyAt))} ms: ${describeTraffic(first.list)}`);
    assert.ok(first.bytes <= 6 * MiB, `${(first.bytes / MiB).toFixed(2)} MiB before the first frame`);
    for (const ending of ['zarvello.wasm', 'zarvello.data', 'zarvello.js']) {
      const [r] = traffic.find(mark, ending);
      assert.ok(r, `${ending} was fetched`);
      assert.ok(['br', 'gzip'].includes(r.encoding), `${ending} came compressed (${r.encoding})`);
    }
    assert.deepEqual(traffic.find(mark, '.mp3'), [], 'no song comes with the page');
    // The page is kept for later visits once the first frame is up.
    await waitForKeptPage(page);
    figure(`first visit, everything with the service worker's install: ${(traffic.since(mark).bytes / MiB).toFixed(2)} MiB`);
    shots(await shot(page, `delivery-01-first-visit-${serverName}`));
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('a second visit moves at most 100 KiB', async () => {
    const { page, problems } = await openPhonePage(chromium.browser, `delivery-second-${serverName}`);
    await traffic.watch(await page.createCDPSession(), 'page');
    const mark = traffic.mark();
    await loadGame(page, server.base, '');
    await sleep(1000);
    const second = traffic.since(mark);
    figure(`second visit: ${(second.bytes / KiB).toFixed(1)} KiB in ` +
      `${Math.round(await page.evaluate(() => window.__zvReadyAt))} ms to the first frame` +
      `${second.bytes ? `: ${describeTraffic(second.list)}` : ''}`);
    assert.ok(second.bytes <= 100 * KiB, `${(second.bytes / KiB).toFixed(1)} KiB on a second visit`);
    assert.equal(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)), true,
      'the kept page answered');
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('a song never played shows its download panel, downloads from the page\'s server and plays', async () => {
    const song = catalogue[kSong];
    const { page, problems } = await openPhonePage(chromium.browser, `delivery-download-${serverName}`);
    const session = await page.createCDPSession();
    await traffic.watch(session, 'page');
    // A phone's network, so the panel stays up long enough to be seen.
    await session.send('Network.emulateNetworkConditions',
      { offline: false, latency: 40, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
    const mark = traffic.mark();
    await loadGame(page, server.base, `scene=GameScene&song=${kSong}&autoplay${kPlay}`);
    await tap(page, ...kInertTop);
    let audio;
    for (let i = 0; i < 100 && !(audio = traffic.find(mark, `songs/audio/${song.slug}.mp3`)[0]); ++i) await sleep(50);
    assert.ok(audio, `the song's audio is asked of the page's server`);
    assert.equal(audio.done, false, 'the download is under way');
    shots(await shot(page, `delivery-02-download-panel-${serverName}`));
    const started = Date.now();
    await session.send('Network.emulateNetworkConditions',
      { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await waitForSongTime(page, 3, 120000);
    figure(`the song's download (${song.slug}): ${(audio.bytes / KiB).toFixed(0)} KiB of audio, then its chart`);
    shots(await shot(page, `delivery-03-downloaded-song-${serverName}`));
    const report = await waitForReport(page, (song.duration * 3 + 60) * 1000);
    const [chart] = traffic.find(mark, `songs/midi/${song.slug}.json`);
    assert.equal(chart?.status, 200, 'the chart came from the page\'s server');
    assert.equal(audio.status, 200);
    assertPlayed(report, song);
    figure(`played the downloaded song${kPlay ? ' (its first seconds)' : ' to its end'} in ${((Date.now() - started) / 1000).toFixed(0)} s`);
    assert.deepEqual(problems, []);
    played = true;
    await page.close();
  });

  it('with the server stopped, the page starts and the song played before plays to its end', async () => {
    assert.ok(played, 'the song was played once');
    const song = catalogue[kSong];
    assert.equal(await server.stop(), 0, 'the server stops cleanly');
    server = undefined;
    const { page, problems } = await openPhonePage(chromium.browser, `delivery-offline-${serverName}`);
    await traffic.watch(await page.createCDPSession(), 'page');
    const mark = traffic.mark();
    await loadGame(page, base, `scene=GameScene&song=${kSong}&autoplay${kPlay}`);
    await tap(page, ...kInertTop);
    await waitForSongTime(page, 3, 60000);
    shots(await shot(page, `delivery-04-offline-song-${serverName}`));
    const report = await waitForReport(page, (song.duration * 3 + 60) * 1000);
    assertPlayed(report, song);
    assert.deepEqual(traffic.find(mark, '.mp3'), [], 'the kept song was read from the device');
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('a song never played, with the server stopped, fails in Arabic with a retry that plays it once the server is back', async () => {
    assert.equal(server, undefined, 'the server was stopped');
    const song = catalogue[kUnplayed];
    const { page, problems } = await openPhonePage(chromium.browser, `delivery-unreachable-${serverName}`);
    await loadGame(page, base, `scene=GameScene&song=${kUnplayed}&autoplay`);
    await tap(page, ...kInertTop);
    // The download panel turns to its failure: the Arabic title and line, the retry and the way back.
    await waitForShown(page, ['LoadingPanel/RetryButton'], 30000);
    const failed = await shownNow(page);
    shots(await shot(page, `delivery-05-download-failed-${serverName}`));
    for (const piece of ['LoadingPanel/Title', 'LoadingPanel/Status', 'LoadingPanel/RetryButton', 'LoadingPanel/BackButton'])
      assert.ok(failed.some((u) => u.includes(piece)), `the panel shows ${piece}: ${failed.join('; ')}`);
    // Nothing of the song shows in English or digits: every text on the panel is Arabic letters.
    const words = failed.filter((u) => u.startsWith('text ') && u.includes('LoadingPanel/'))
      .map((u) => /"(.*)"$/s.exec(u)?.[1] ?? '');
    for (const w of words) assert.match(w, /^[\u0600-\u06ff\ufb50-\ufdff\ufe70-\ufeff\u200e\u200f\s]+$/, `an Arabic text: ${w}`);
    assert.ok(await page.evaluate(() => window.Module._zarvello_song_time()) <= 0, 'no song runs without its audio');
    assert.equal(await page.evaluate(() => window.zarvelloScene), 'GameScene');
    // What went wrong is only the song's files, asked of a server that is not there.
    const expected = (p) => p.includes(`songs/audio/${song.slug}.mp3`) || p.includes(`songs/midi/${song.slug}.json`) ||
      p === 'console error: Failed to load resource: net::ERR_CONNECTION_REFUSED'; // the browser's word on it
    assert.ok(problems.length > 0 && problems.every(expected), `only the song's download failed: ${problems.join('; ')}`);
    problems.length = 0;

    // The server comes back where it was; the retry downloads the song and it plays.
    server = await startServer(webBuild, { port: Number(new URL(base).port) });
    assert.equal(server.base, base);
    await tap(page, ...kRetry);
    await waitForSongTime(page, 5, 120000);
    shots(await shot(page, `delivery-06-retried-song-${serverName}`));
    const played = await page.evaluate(() => { window.Module._zarvello_publish_hits(); return window.zarvelloHits; });
    assert.ok(played.hits > 0 && played.misses === 0, `the bot plays it: ${JSON.stringify(played)}`);
    assert.ok(!(await shownNow(page)).some((u) => u.includes('LoadingPanel/')), 'the panel has gone');
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe(`a new build of the page (${serverName})`, { timeout: 5 * 60 * 1000 }, () => {
  // A copy of the page's files, published again with a changed index.html as the build would
  // publish it (the same script writes the service worker's list).
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvello-page-'));
  const kMarker = '<!-- zarvello: the next build -->';
  let server;
  let chromium;

  const pageFiles = ['index.html', 'sw.js', 'zarvello.js', 'zarvello.wasm', 'zarvello.data',
    'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
  const publish = () => execFileSync('cmake', [`-DOUT=${dir}`, `-DASSETS=${path.join(repo, 'assets')}`,
    `-DWEB_SOURCE=${path.join(repo, 'app/game/web')}`, '-P', path.join(repo, 'app/game/web/page_files.cmake')]);
  // What the tab shows: the page's build, and whether every file it runs on is that build's.
  const build = (page) => page.evaluate(() => document.documentElement.innerHTML.includes('zarvello: the next build'));

  before(async () => {
    for (const f of pageFiles) fs.copyFileSync(path.join(webBuild, f), path.join(dir, f));
    server = await startServer(dir);
    chromium = await launchBrowser();
  });
  after(async () => {
    await chromium?.close();
    if (server) await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  it('is fetched beside the one in use and takes over whole at the next start', async () => {
    let { page, problems } = await openPhonePage(chromium.browser, `version-1-${serverName}`);
    await loadGame(page, server.base, '');
    await waitForKeptPage(page);
    assert.equal(await build(page), false);
    assert.deepEqual(problems, []);
    await page.close();

    const index = path.join(dir, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</body>', `${kMarker}\n</body>`));
    publish();
    // The next visit still runs the kept build, whole, while the new one installs beside it.
    ({ page, problems } = await openPhonePage(chromium.browser, `version-2-${serverName}`));
    await loadGame(page, server.base, '');
    assert.equal(await build(page), false, 'the kept build answers this visit');
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r?.waiting?.state === 'installed';
    }, { timeout: 60000, polling: 200 });
    assert.deepEqual(problems, []);
    await page.close();

    // No tab runs the old build any more: the next start is the new one, every file of it.
    ({ page, problems } = await openPhonePage(chromium.browser, `version-3-${serverName}`));
    await loadGame(page, server.base, '');
    if (!(await build(page))) {
      // The new worker takes over once no page uses the old one; this start may still be the old.
      await page.close();
      ({ page, problems } = await openPhonePage(chromium.browser, `version-4-${serverName}`));
      await loadGame(page, server.base, '');
    }
    assert.equal(await build(page), true, 'the new build answers the next start');
    const kept = await page.evaluate(async () => {
      const names = (await caches.keys()).filter((n) => n.startsWith('zarvello-page-'));
      const cache = await caches.open(names[0]);
      const index = await (await cache.match('index.html')).text();
      return { names, index: index.includes('zarvello: the next build') };
    });
    assert.equal(kept.names.length, 1, `only the new build is kept (${kept.names.join(', ')})`);
    assert.equal(kept.index, true);
    assert.deepEqual(problems, []);
    await page.close();
  });
});

function shots(file) { console.log(`screenshot: ${file}`); }
