// The browser build played on a phone: headless Chromium with a phone's screen and touch, the page
// and the online songs from `zarvello-author serve-content --web`. A new player taps through the
// tutorial into the menu, chooses a song that the bot plays to the end, comes back to find the
// profile kept, and plays an online song that downloads from the content server. Each screen is
// saved under build-web/shots/. Run by scripts/test-web.sh (after scripts/build-web.sh).
// The page runs on its own settings, as on a phone: songs come from the server it came from.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  clockFigures, downloadSizes, frameFigures, launchBrowser, loadGame, openPhonePage, pageNow, repo, shot, sleep,
  startServer, tap, waitForReport, waitForScene, waitForSongTime, webBuild, phoneSession,
} from './phone.mjs';

const catalogue = JSON.parse(fs.readFileSync(
  path.join(repo, 'assets/Resources/Databases/LevelsDatabase.json'), 'utf8')).levels;
// The menu's third row, a free song that ships with the game; and the first online song.
const kChosen = 2;
const kOnline = catalogue.findIndex((l) => l.online);

// Canvas points of the screens (origin at the centre, y up), read off the desktop game's pictures
// at the same canvas.
const kTutorialNext = [0, -800];
const kYes = [190, -300];
const kNo = [-190, -300];
const kStart = [0, -250];
const kChosenRowPlay = [-324, -146]; // the play button of the menu's third row
// The game scene's top band, left of the score: nothing there, over the loading card as over the
// stage. A page opened straight on a song needs a touch before the browser lets it sound.
const kInertTop = [-380, 860];

const shots = [];
const figures = [];
const figure = (line) => { figures.push(line); console.log(`figure: ${line}`); };

describe('the web build on a phone', { timeout: 15 * 60 * 1000 }, () => {
  let server;
  let chromium;
  let tutorialDone = false;
  let afterSong; // the profile as the played song left it

  phoneSession((s) => ({ server, chromium } = s), () => {
    if (shots.length) console.log(`screenshots:\n  ${shots.join('\n  ')}`);
    if (figures.length) console.log(`figures:\n  ${figures.join('\n  ')}`);
  });

  it('a new player loads the page, taps through the tutorial and the intro into the menu', async () => {
    const { page, problems } = await openPhonePage(chromium.browser, 'first-run');
    const started = Date.now();
    await loadGame(page, server.base, '');
    const wall = Date.now() - started;
    figure(`load to first frame: ${Math.round(await page.evaluate(() => window.__zvReadyAt))} ms ` +
      `in the page (${wall} ms from the address to the first frame, seen from outside)`);
    const sizes = await downloadSizes(page);
    for (const [kind, ending] of [['page', '/'], ['script', 'zarvello.js'], ['module', 'zarvello.wasm'],
      ['assets', 'zarvello.data']]) {
      const file = sizes.find((s) => s.name.endsWith(ending) || (kind === 'page' && s.name.endsWith('.html')));
      assert.ok(file, `the page loaded its ${kind} (loaded: ${sizes.map((s) => s.name).join(', ')})`);
      figure(`download, ${kind} (${file.name}): ${(file.transfer / 1024).toFixed(1)} KiB on the wire, ` +
        `${(file.body / 1024).toFixed(1)} KiB unpacked`);
    }
    figure(`download in all: ${(sizes.reduce((n, s) => n + s.transfer, 0) / 1048576).toFixed(2)} MiB`);
    assert.equal(await page.evaluate(() => window.zarvelloScene), 'IntroScene');
    shots.push(await shot(page, '01-tutorial'));
    assert.deepEqual(problems, [], 'the page loads without an error');

    // The first touch also unlocks the page's audio, as a phone's browser requires (headless
    // Chromium lets it run at once, autoplay policy or not: the figure shows which).
    const audioState = () => page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? 'none');
    const audioBefore = await audioState();
    await tap(page, ...kTutorialNext);
    await sleep(900);
    figure(`audio before the first touch: ${audioBefore}, after it: ${await audioState()}`);
    assert.equal(await audioState(), 'running', 'the first touch starts the sound');
    shots.push(await shot(page, '02-age-question'));
    await tap(page, ...kYes);
    await sleep(500);
    await tap(page, ...kTutorialNext);
    await sleep(900);
    shots.push(await shot(page, '03-network-question'));
    await tap(page, ...kNo);
    await sleep(500);
    await tap(page, ...kTutorialNext);
    await sleep(900);
    shots.push(await shot(page, '04-last-page'));
    await tap(page, ...kTutorialNext);
    await sleep(2200); // the intro's entrance
    shots.push(await shot(page, '05-intro'));
    assert.equal(await page.evaluate(() => window.zarvelloScene), 'IntroScene');
    await tap(page, ...kStart);
    await waitForScene(page, 'MenuScene');
    await sleep(1200);
    shots.push(await shot(page, '06-menu'));
    assert.deepEqual(problems, []);
    tutorialDone = true;
    await page.close(); // as a player closes the tab
  });

  it('in a new tab the profile is kept: the menu plays the chosen song with the bot to its end', async () => {
    assert.ok(tutorialDone, 'the first tab finished the tutorial');
    const song = catalogue[kChosen];
    const { page, problems } = await openPhonePage(chromium.browser, 'song');
    // The run ends soon after the bot's song; the report comes then.
    await loadGame(page, server.base, 'scene=MenuScene&autoplay');
    await sleep(1200);
    await tap(page, ...kChosenRowPlay);
    await waitForScene(page, 'GameScene');
    const songLimit = (song.duration * 3 + 60) * 1000; // at a few frames a second the song still keeps time
    await waitForSongTime(page, 3, 60000);
    const songFrom = await pageNow(page);
    shots.push(await shot(page, '07-song-start'));
    await waitForSongTime(page, song.duration / 2, songLimit);
    shots.push(await shot(page, '08-song-middle'));
    await waitForSongTime(page, song.duration - 3, songLimit);
    const songTo = await pageNow(page);
    const report = await waitForReport(page, songLimit);
    shots.push(await shot(page, '09-end-screen'));
    const f = await frameFigures(page, songFrom, songTo);
    figure(`frames during the song: ${f.frames} in ${((songTo - songFrom) / 1000).toFixed(1)} s; ` +
      `interval median ${f.interval.median.toFixed(1)} ms, 95% ${f.interval.p95.toFixed(1)} ms, longest ` +
      `${f.interval.max.toFixed(1)} ms; the page's work in a frame median ${f.work.median.toFixed(1)} ms, ` +
      `95% ${f.work.p95.toFixed(1)} ms`);
    for (const c of await clockFigures(page))
      figure(`song clock over ${c.seconds.toFixed(1)} s: ${c.readings} readings, rate ${c.rate.toFixed(4)}, ` +
        `off its line rms ${c.rmsMs.toFixed(2)} ms, worst ${c.worstMs.toFixed(2)} ms`);

    const sc = report.score;
    figure(`the bot's song: ${sc.totalHits} of ${report.song.count} notes hit, ${sc.totalMiss} missed, best ` +
      `combo ${sc.bestComboScore}, inaccurate ${sc.inacurateScore}, ${sc.starsNumber} stars`);
    assert.equal(report.song.levelId, kChosen);
    assert.equal(report.song.slug, song.slug);
    assert.equal(report.ended, true, 'the song was played to its end');
    assert.equal(report.lost, false);
    assert.equal(report.score.totalMiss, 0);
    assert.equal(report.score.totalHits, report.song.count, 'the bot hit every note');
    assert.ok(report.score.starsNumber > 0);
    // What the first tab's player answered and finished.
    assert.equal(report.profile.firstTime, false, 'the tutorial stays finished');
    assert.equal(report.profile.age, true);
    assert.equal(report.profile.net, false);
    afterSong = report.profile;
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('a reload finds the played song in the profile', async () => {
    assert.ok(afterSong, 'the song was played');
    const { page, problems } = await openPhonePage(chromium.browser, 'reload');
    await loadGame(page, server.base, `scene=MenuScene&seconds=3`);
    const report = await waitForReport(page, 30000);
    // (scoreGame is the launch's own: a new launch of the desktop game starts it afresh too.)
    for (const field of ['firstTime', 'age', 'net', 'started', 'ended', 'coins', 'score',
      'gameNum', 'completedQuests'])
      assert.deepEqual(report.profile[field], afterSong[field], field);
    assert.ok(report.profile.ended >= 1, 'the played song counts as ended');
    shots.push(await shot(page, '10-menu-after-reload'));
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('an online song downloads from the content server and plays', async () => {
    const song = catalogue[kOnline];
    const { page, problems, responses } = await openPhonePage(chromium.browser, 'online');
    // The run's seconds are the game's: at a few frames a second they pass slower than real ones.
    await loadGame(page, server.base, `scene=GameScene&song=${kOnline}&autoplay&seconds=30`);
    await tap(page, ...kInertTop);
    shots.push(await shot(page, '11-online-opened')); // loading, unless the download was quicker
    await waitForSongTime(page, 6, 120000);
    shots.push(await shot(page, '12-online-song'));
    const report = await waitForReport(page, 180000);
    for (const [part, file] of [['audio', `${song.slug}.mp3`], ['midi', `${song.slug}.json`]]) {
      const url = `${server.base}songs/${part}/${file}`;
      const answer = responses.find((r) => r.url === url);
      assert.ok(answer, `${url} was fetched`);
      assert.equal(answer.status, 200);
    }
    assert.equal(report.song.slug, song.slug);
    assert.equal(report.lost, false);
    assert.ok(report.score.notesIndex > 0, 'the song was being played');
    assert.equal(report.score.totalMiss, 0);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
