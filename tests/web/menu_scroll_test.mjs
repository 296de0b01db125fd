// The song menu on a phone: a finger flicks the list up to its last song, whose row is made only
// as it comes into view, and a tap on it opens that song. The screens are saved under
// build-web/shots/. Run by scripts/test-web.sh (after scripts/build-web.sh).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';

import {
  loadGame, openPhonePage, phoneSession, repo, shot, sleep, tap, toViewport, waitForReport, waitForScene,
} from './phone.mjs';

const catalogue = JSON.parse(fs.readFileSync(
  path.join(repo, 'assets/Resources/Databases/LevelsDatabase.json'), 'utf8')).levels;
// The last row stands this far above the list's bottom edge, the screen's, once the list is at
// its end: the list's padding below its last row and half a row (canvas units).
const kLastRowAboveBottom = 80 + 212 / 2;

// A finger's quick stroke up the list, from canvas point (0, fromY) to (0, toY), and a lift.
async function flickUp(page, fromY, toY) {
  const from = await toViewport(page, 0, fromY);
  const to = await toViewport(page, 0, toY);
  await page.touchscreen.touchStart(from.x, from.y);
  for (let k = 1; k <= 6; ++k) {
    await page.touchscreen.touchMove(from.x, from.y + ((to.y - from.y) * k) / 6);
    await sleep(16);
  }
  await page.touchscreen.touchEnd();
}

// The canvas height below the centre that the screen shows (the canvas is fitted to the width of
// a tall phone, so it shows more than its own 960 below the middle).
async function screenBottom(page) {
  const top = await toViewport(page, 0, 0);
  const r = await page.evaluate(() => document.querySelector('canvas').getBoundingClientRect().bottom);
  const unit = (await toViewport(page, 0, -100)).y - top.y; // viewport pixels per 100 canvas units
  return -((r - top.y) / unit) * 100;
}

describe('the song menu on a phone', { timeout: 5 * 60 * 1000 }, () => {
  let server;
  let chromium;
  phoneSession((s) => ({ server, chromium } = s));

  it('a finger flicks the list to its last song, and a tap opens it', async () => {
    const { page, problems } = await openPhonePage(chromium.browser, 'menu-scroll');
    // The run ends on its own a while after the song has opened, with the profile in its report.
    await loadGame(page, server.base, 'scene=MenuScene&seconds=25');
    await sleep(1500);
    await shot(page, 'menu-scroll-top');
    for (let k = 0; k < 3; ++k) {
      await flickUp(page, -700, 300);
      await sleep(300);
    }
    await sleep(3000); // the glide comes to rest at the list's end
    await shot(page, 'menu-scroll-end');
    const last = catalogue.length - 1;
    await tap(page, 0, (await screenBottom(page)) + kLastRowAboveBottom);
    await waitForScene(page, 'GameScene', 15000); // free, or paid with the new player's coins
    const report = await waitForReport(page, 60000);
    assert.equal(report.profile.lastSelectedLevel, last, `the last song, ${catalogue[last].slug}, was chosen`);
    assert.deepEqual(problems, [], 'the menu scrolls without an error');
    await page.close();
  });
});
