// A player's own song in the page: the menu's add-song button opens the phone's file picker, the
// chosen MP3 is listened to and charted in the page (the analysis panel shows meanwhile), the song
// appears in the player's songs and the bot plays it to its end. Screens go to build-web/shots/.
// ZARVELLO_LONG_SONG may name a longer MP3 (four minutes, say) whose analysis is timed as well.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  launchBrowser, loadGame, openPhonePage, repo, shot, sleep, startServer, tap, waitForReport,
  waitForScene, webBuild, phoneSession,
} from './phone.mjs';

// Canvas points (origin at the centre, y up), read off the desktop game's pictures.
const kAddSong = [135, 736]; // the header's add-song button
const kFirstRowPlay = [-324, 320]; // the play button of the list's first row

const shots = [];
const figures = [];
const figure = (line) => { figures.push(line); console.log(`figure: ${line}`); };

// A file in a folder of its own under the name a player's file would have.
function playersFile(source, name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvello-song-'));
  const file = path.join(dir, name);
  fs.copyFileSync(source, file);
  return file;
}

const ownSongsList = (page) => page.evaluate(() => {
  const p = '/data/OwnSongs/OwnSongs.json';
  return Module.FS.analyzePath(p).exists ? JSON.parse(Module.FS.readFile(p, { encoding: 'utf8' })) : null;
});

// Chooses `file` through the add-song button's file picker; resolves when the song is kept, with
// the seconds it took.
async function addThroughPicker(page, file, count) {
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), tap(page, ...kAddSong)]);
  const started = Date.now();
  await chooser.accept([file]);
  await page.waitForFunction((n) => {
    const p = '/data/OwnSongs/OwnSongs.json';
    return Module.FS.analyzePath(p).exists &&
      JSON.parse(Module.FS.readFile(p, { encoding: 'utf8' })).songs.length === n;
  }, { timeout: 120000, polling: 100 }, count);
  return (Date.now() - started) / 1000;
}

describe('a song of the player\'s own in the page', { timeout: 10 * 60 * 1000 }, () => {
  let server;
  let chromium;

  phoneSession((s) => ({ server, chromium } = s), () => {
    if (shots.length) console.log(`screenshots:\n  ${shots.join('\n  ')}`);
    if (figures.length) console.log(`figures:\n  ${figures.join('\n  ')}`);
  });

  it('a file chosen in the picker joins the player\'s songs and the bot plays it', async () => {
    const { page, problems } = await openPhonePage(chromium.browser, 'add-song');
    await loadGame(page, server.base, 'scene=MenuScene&autoplay');
    await sleep(1200);
    shots.push(await shot(page, 'add-01-menu'));
    const song = playersFile(path.join(repo, 'tests/game/catalogue/audio_songs/steady.mp3'),
      'Sawt el Nil - Nagham Helw.mp3');
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), tap(page, ...kAddSong)]);
    const started = Date.now();
    await chooser.accept([song]);
    await sleep(150);
    shots.push(await shot(page, 'add-02-analysing'));
    await page.waitForFunction(() => Module.FS.analyzePath('/data/OwnSongs/OwnSongs.json').exists,
      { timeout: 120000, polling: 100 });
    figure(`a 42 s song listened to and charted in the page: ${((Date.now() - started) / 1000).toFixed(2)} s`);
    const list = await ownSongsList(page);
    assert.equal(list.songs.length, 1);
    assert.equal(list.songs[0].title, 'Nagham Helw');
    assert.equal(list.songs[0].artist, 'Sawt el Nil');
    await sleep(1500); // the menu is built again, on the player's songs
    shots.push(await shot(page, 'add-03-own-songs'));

    await tap(page, ...kFirstRowPlay);
    await waitForScene(page, 'GameScene');
    await sleep(8000);
    shots.push(await shot(page, 'add-04-own-song-playing'));
    const report = await waitForReport(page, 180000);
    assert.equal(report.song.slug, 'own-1');
    assert.equal(report.song.levelId, 13);
    assert.equal(report.ended, true, 'the song was played to its end');
    assert.equal(report.score.totalHits, report.song.count, 'the bot hit every note');
    figure(`the bot's own song: ${report.score.totalHits} of ${report.song.count} notes hit`);
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('a longer song is charted in the page in good time', { skip: !process.env.ZARVELLO_LONG_SONG }, async () => {
    const { page, problems } = await openPhonePage(chromium.browser, 'add-long-song');
    await loadGame(page, server.base, 'scene=MenuScene');
    await sleep(1200);
    const before = (await ownSongsList(page))?.songs.length ?? 0;
    const seconds = await addThroughPicker(page, playersFile(process.env.ZARVELLO_LONG_SONG, 'long.mp3'), before + 1);
    const list = await ownSongsList(page);
    figure(`a ${list.songs[before].duration.toFixed(0)} s song listened to and charted in the page: ` +
      `${seconds.toFixed(2)} s`);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
