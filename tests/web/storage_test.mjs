// The player's progress in the browser's storage: told in Arabic when the browser keeps nothing,
// and never lost with a cached song that does not fit. Run by scripts/test-web.sh.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  launchBrowser, loadGame, openPhonePage, repo, shot, sleep, startServer, tap, waitForReport, webBuild, phoneSession,
} from './phone.mjs';

const catalogue = JSON.parse(fs.readFileSync(
  path.join(repo, 'assets/Resources/Databases/LevelsDatabase.json'), 'utf8')).levels;
const kOnline = catalogue.findIndex((l) => l.online);
const kInertTop = [-380, 860];
// A browser whose IndexedDB refuses to open, as some private windows do.
function noIndexedDb() {
  IDBFactory.prototype.open = function () {
    throw new DOMException('The browser keeps nothing here', 'InvalidStateError');
  };
}

// A browser short of room: a write of more than a megabyte fails as a full quota fails it,
// taking down the transaction it is in.
function smallQuota() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    const bytes = value && value.contents ? value.contents.byteLength : 0;
    if (bytes > 1 << 20) {
      try { this.transaction.abort(); } catch (e) { /* already over */ }
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    }
    return put.call(this, value, key);
  };
}

// The notice about storage, if one shows.
const notice = (page) => page.evaluate(() => {
  const n = document.getElementById('storage-notice');
  return n && getComputedStyle(n).display !== 'none' && n.style.opacity !== '0' ? n.textContent : null;
});

// The files the page's data folder holds under `dir`, as the game sees them.
const files = (page, dir) => page.evaluate((d) => {
  try { return window.FS.readdir(d).filter((f) => f !== '.' && f !== '..'); } catch (e) { return []; }
}, dir);

describe('the player\'s progress in the browser', { timeout: 10 * 60 * 1000 }, () => {
  let server;
  let chromium;

  phoneSession((s) => ({ server, chromium } = s));

  it('without IndexedDB the game still starts and says its progress will not be kept', async () => {
    const { page, problems } = await openPhonePage(chromium.browser, 'no-indexeddb');
    await page.evaluateOnNewDocument(noIndexedDb);
    await loadGame(page, server.base, 'scene=MenuScene');
    await sleep(1000);
    const text = await notice(page);
    assert.ok(text && text.includes('مش هيتحفظ'), `the notice: ${text}`);
    await shot(page, 'storage-unavailable');
    // What the page says of it in the console is expected here; nothing else went wrong.
    assert.deepEqual(problems.filter((p) => !p.includes('could not be read')), []);
    await page.close();
  });

  it('a played song\'s result, coins and replay survive a reload when its cached song does not fit', async () => {
    const song = catalogue[kOnline];
    // A new player keeps the songs downloaded (the options' keep-songs switch starts on).
    const { page, problems } = await openPhonePage(chromium.browser, 'small-quota', { soundRule: true });
    await page.evaluateOnNewDocument(smallQuota);
    await loadGame(page, server.base, `scene=GameScene&song=${kOnline}&autoplay`, 120000);
    await tap(page, ...kInertTop);
    const report = await waitForReport(page, (song.duration * 3 + 90) * 1000);
    assert.equal(report.ended, true, 'the song was played to its end');
    assert.equal(report.profile.saveSongs, true, 'the player keeps downloaded songs');
    await page.waitForFunction(() => window.zarvelloStorageSaves > 0, { timeout: 10000 });
    await sleep(1500); // the last copies
    assert.equal(await notice(page), null, 'nothing of the player\'s failed');
    const replays = await files(page, '/data/Replays');
    assert.equal(replays.length, 1, 'the song left its replay');
    await page.close();

    const reload = await openPhonePage(chromium.browser, 'small-quota-reload');
    await loadGame(reload.page, server.base, 'scene=MenuScene&seconds=3');
    const kept = await waitForReport(reload.page, 30000);
    for (const field of ['ended', 'coins', 'score', 'started', 'combo', 'saveSongs'])
      assert.deepEqual(kept.profile[field], report.profile[field], field);
    assert.ok(kept.profile.ended >= 1);
    assert.deepEqual(await files(reload.page, '/data/Replays'), replays, 'the replay is kept');
    assert.ok(!(await files(reload.page, '/data/Downloads/Audio')).includes(`${song.slug}.mp3`),
      'the song that did not fit is not kept, to be downloaded again');
    assert.deepEqual(problems.filter((p) => !p.includes('is not kept in the browser')), []);
    assert.deepEqual(reload.problems, []);
    await reload.page.close();
  });
});
