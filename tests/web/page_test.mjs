// The page as a release: the intro offers no way out that would leave a frozen page, and the
// console stays quiet unless the address switches the debug log on. Run by scripts/test-web.sh.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  launchBrowser, loadGame, openPhonePage, shot, sleep, startServer, tap, waitForScene, webBuild, phoneSession,
} from './phone.mjs';

const kTutorialNext = [0, -800];
const kYes = [190, -300];
const kNo = [-190, -300];
const kStart = [0, -250];
const kWhereQuitWas = [0, -865]; // the desktop's "خروج"

// What the console said, but the browser's own word on SDL's sound node.
const consoleLines = (name) => fs.readFileSync(path.join(webBuild, 'shots', `console-${name}.txt`), 'utf8')
  .split('\n').filter((l) => l && !l.includes('ScriptProcessorNode is deprecated'));

describe('the release page', { timeout: 5 * 60 * 1000 }, () => {
  let server;
  let chromium;

  phoneSession((s) => ({ server, chromium } = s));

  it('has no quit button on the intro, and says nothing in the console', async () => {
    const { page, problems } = await openPhonePage(chromium.browser, 'release', { soundRule: true });
    await loadGame(page, server.base, '');
    for (const [at, wait] of [[kTutorialNext, 900], [kYes, 500], [kTutorialNext, 900], [kNo, 500],
      [kTutorialNext, 900], [kTutorialNext, 2600]]) {
      await tap(page, ...at);
      await sleep(wait);
    }
    await shot(page, 'release-intro');
    const frames = await page.evaluate(() => window.__zvFrames.length);
    await tap(page, ...kWhereQuitWas);
    await sleep(600);
    assert.ok(await page.evaluate(() => window.__zvFrames.length) > frames + 5, 'the page runs on');
    assert.equal(await page.evaluate(() => window.zarvelloReport), undefined, 'the game did not end');
    await tap(page, ...kStart);
    await waitForScene(page, 'MenuScene');
    await sleep(1000);
    assert.deepEqual(consoleLines('release'), [], 'no debug line in the console');
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('writes its debug log to the console when the address asks for it', async () => {
    const { page } = await openPhonePage(chromium.browser, 'debug-log');
    await loadGame(page, server.base, 'scene=MenuScene&set=log.enabled=true');
    await sleep(1500);
    assert.ok(consoleLines('debug-log').length > 0, 'the debug log speaks');
    await page.close();
  });
});
