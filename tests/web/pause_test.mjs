// A glance at another app mid-song: the page hidden for five seconds (another tab in front, so
// the page runs no frames, as on a phone) pauses the song at once, at the song time it was hidden,
// with its sound suspended; back in sight the pause panel waits, and its resume button plays on.
// The bot plays the song, with the phone's sound-unlock rule kept. Run by scripts/test-web.sh.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  launchBrowser, loadGame, openPhonePage, repo, shot, sleep, startServer, tap, waitForReport, waitForSongTime,
  webBuild, phoneSession,
} from './phone.mjs';

const catalogue = JSON.parse(fs.readFileSync(
  path.join(repo, 'assets/Resources/Databases/LevelsDatabase.json'), 'utf8')).levels;
const kSong = 2; // a free song that ships with the game
const kInertTop = [-380, 860];
const kResume = [0, 200]; // the pause panel's "كمّل"

describe('a hidden page on a phone', { timeout: 10 * 60 * 1000 }, () => {
  let server;
  let chromium;

  phoneSession((s) => ({ server, chromium } = s));

  it('pauses the song the moment it is hidden; back in sight, "كمّل" plays on and nothing is missed', async () => {
    const song = catalogue[kSong];
    const { page, problems } = await openPhonePage(chromium.browser, 'hidden', { soundRule: true });
    await loadGame(page, server.base, `scene=GameScene&song=${kSong}&autoplay`, 120000);
    await tap(page, ...kInertTop);
    await waitForSongTime(page, 12, 90000);
    const songTime = () => page.evaluate(() => window.Module._zarvello_song_time());
    const audioState = () => page.evaluate(() => window.Module.SDL2?.audioContext?.state);

    // Another tab in front: this one is hidden and gets no more animation frames.
    const other = await chromium.browser.newPage();
    await other.bringToFront();
    const hiddenAt = await page.evaluate(() => {
      const hidden = document.visibilityState;
      return { hidden, song: window.Module._zarvello_song_time(), frames: window.__zvFrames.length };
    });
    assert.equal(hiddenAt.hidden, 'hidden');
    await sleep(5000);
    assert.equal(await page.evaluate(() => window.__zvFrames.length), hiddenAt.frames,
      'a hidden page runs no frames');
    const whileHidden = await songTime();
    assert.ok(Math.abs(whileHidden - hiddenAt.song) < 1 / 60,
      `the song stands while hidden: ${whileHidden} s after ${hiddenAt.song} s`);
    assert.equal(await audioState(), 'suspended', 'the sound is suspended while hidden');

    await page.bringToFront();
    await other.close();
    await sleep(1200); // frames again, and the pause panel's entrance
    const back = await songTime();
    assert.ok(Math.abs(back - hiddenAt.song) < 1 / 60,
      `on return the song is where it was hidden: ${back} s, hidden at ${hiddenAt.song} s`);
    await sleep(500);
    assert.equal(await songTime(), back, 'the song waits on the pause panel');
    await shot(page, 'hidden-back-pause-panel');

    await tap(page, ...kResume);
    await waitForSongTime(page, back + 2, 30000);
    assert.equal(await audioState(), 'running', 'the sound plays on');
    await shot(page, 'hidden-resumed');
    const report = await waitForReport(page, (song.duration * 3 + 60) * 1000);
    assert.equal(report.ended, true, 'the song was played to its end');
    assert.equal(report.score.totalMiss, 0, 'no note was missed');
    assert.equal(report.score.totalHits, report.song.count);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
