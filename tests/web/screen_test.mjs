// The whole screen of a phone, sharp and made for a thumb: on phones of three shapes the canvas
// fills the screen and is drawn at the phone's own pixels (up to 1080 across); each screen a new
// player meets is saved under build-web/shots/ with its smallest text and button measured in CSS
// pixels; and the densest song's frame rate, drawn at a 412 x 915 phone's pixels and at the
// fewest the page's frame budget draws, is measured with the CPU as it is and slowed four times. Run by scripts/test-web.sh (after scripts/build-web.sh).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  frameFigures, kPhone, launchBrowser, loadGame, openPhonePage, pageNow, repo, shot, sleep, startServer, tap,
  waitForReport, waitForScene, waitForShown, waitForSongTime,
} from './phone.mjs';

const catalogue = JSON.parse(fs.readFileSync(
  path.join(repo, 'assets/Resources/Databases/LevelsDatabase.json'), 'utf8')).levels;
// The song with the most notes a second among those whose chart ships with the game.
function densestSong() {
  let best = -1, most = 0;
  catalogue.forEach((level, id) => {
    const file = path.join(repo, 'assets/Resources/Levels', `${level.slug}.json`);
    if (!fs.existsSync(file)) return;
    const chart = JSON.parse(fs.readFileSync(file, 'utf8'));
    const notes = chart.noteNumbers.filter((n) => [65, 67, 69, 71].includes(n)).length;
    if (notes / level.duration > most) { most = notes / level.duration; best = id; }
  });
  return best;
}

const phone = (width, height, deviceScaleFactor) => ({
  userAgent: kPhone.userAgent,
  viewport: { width, height, deviceScaleFactor, isMobile: true, hasTouch: true },
});
const kPhones = [
  { name: '412x915', ...phone(412, 915, 2.625) },
  { name: '360x800', ...phone(360, 800, 3) },
  { name: '430x932', ...phone(430, 932, 3) },
];

// Canvas points of the screens (origin at the centre, y up).
const kTutorialNext = [0, -800];
const kYes = [190, -300];
const kNo = [-190, -300];
const kStart = [0, -250];
const kOptions = [0, -470];
const kOptionsClose = [-390, 640];
const kCalibration = [-210, -390];
const kCalibrationClose = [-410, 630];
const kPause = [440, 840];
const kResume = [0, 200];
const kInertTop = [-380, 860];

// A thumb's and an eye's least: 12 CSS pixels of text, 44 x 44 of button.
const kLeastText = 12, kLeastButton = 44;

// What the browser itself allows: a bare WebGL page that draws `layers` full-screen pictures a
// frame (blended over each other, as the game's stage, lanes and glow are) on a canvas of
// `width` x `height` pixels; the median frames a second over `seconds`.
async function bareLayersRate(page, width, height, layers, seconds) {
  return page.evaluate(async (width, height, layers, seconds) => {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.style.cssText = 'position:fixed;inset:0;width:100%;height:100%';
    document.body.replaceChildren(canvas);
    const gl = canvas.getContext('webgl', { alpha: false, depth: false, antialias: false });
    const shader = (type, source) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, source);
      gl.compileShader(s);
      return s;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER,
      'attribute vec2 p; varying vec2 t; void main() { t = p * 0.5 + 0.5; gl_Position = vec4(p, 0, 1); }'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
      'precision mediump float; varying vec2 t; uniform sampler2D s; void main() { gl_FragColor = texture2D(s, t) * 0.6; }'));
    gl.bindAttribLocation(program, 0, 'p');
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    // A picture of the canvas's size in canvas units, as the stage's is, stretched over the screen.
    const picture = new Uint8Array(1080 * 1920 * 4).map((_, i) => (i * 37) & 255);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1080, 1920, 0, gl.RGBA, gl.UNSIGNED_BYTE, picture);
    for (const p of [gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER]) gl.texParameteri(gl.TEXTURE_2D, p, gl.LINEAR);
    for (const p of [gl.TEXTURE_WRAP_S, gl.TEXTURE_WRAP_T]) gl.texParameteri(gl.TEXTURE_2D, p, gl.CLAMP_TO_EDGE);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    const starts = [];
    await new Promise((done) => {
      const frame = (now) => {
        starts.push(now);
        gl.clear(gl.COLOR_BUFFER_BIT);
        for (let i = 0; i < layers; ++i) gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
        if (now - starts[0] < seconds * 1000) requestAnimationFrame(frame); else done();
      };
      requestAnimationFrame(frame);
    });
    const intervals = starts.slice(4).map((t, i) => t - starts[3 + i]).sort((a, b) => a - b);
    return 1000 / intervals[intervals.length >> 1];
  }, width, height, layers, seconds);
}

// Measured and held to a thumb's and an eye's least (the screens of the song on the 412 px phone).
const measured = [];
function madeForAThumb(screen, s) {
  measured.push({ screen, ...s });
  assert.ok(s.text >= kLeastText, `${screen}: a text of ${s.text.toFixed(1)} px (${s.textAt})`);
  assert.ok(s.button >= kLeastButton, `${screen}: a button of ${s.button.toFixed(1)} px (${s.buttonAt})`);
}

const figures = [];
const figure = (line) => { figures.push(line); console.log(`figure: ${line}`); };

// The canvas's box in the viewport, its drawn pixels, and how much of the viewport it covers.
async function canvasFigures(page) {
  return page.evaluate(() => {
    const c = document.querySelector('canvas');
    const b = c.getBoundingClientRect();
    const w = window.innerWidth, h = window.innerHeight;
    const covered = Math.max(0, Math.min(b.right, w) - Math.max(b.left, 0)) *
      Math.max(0, Math.min(b.bottom, h) - Math.max(b.top, 0));
    return { box: { left: b.left, top: b.top, width: b.width, height: b.height },
      pixels: { width: c.width, height: c.height }, coverage: covered / (w * h),
      ratio: window.devicePixelRatio,
      asked: { ...(window.Module && window.Module.zarvelloScreen) } };
  });
}

// The smallest text and button on the screen now, in CSS pixels of the phone's screen.
async function smallest(page) {
  return page.evaluate(() => {
    window.Module._zarvello_measure();
    const s = window.zarvelloSmallest;
    const b = document.querySelector('canvas').getBoundingClientRect();
    const k = b.width / 1080; // CSS pixels per canvas unit
    return { text: s.textSize * k, textAt: s.text, button: s.buttonSide * k, buttonAt: s.button };
  });
}

describe('the whole screen of a phone', { timeout: 15 * 60 * 1000 }, () => {
  let server;
  let chromium;

  before(async () => {
    server = await startServer();
    chromium = await launchBrowser();
  });
  after(async () => {
    await chromium?.close();
    if (server) assert.equal(await server.stop(), 0, 'serve-content stops cleanly');
    for (const m of measured)
      console.log(`smallest on ${m.screen}: text ${m.text.toFixed(1)} px (${m.textAt}), button ` +
        `${m.button.toFixed(1)} px (${m.buttonAt})`);
    if (figures.length) console.log(`figures:\n  ${figures.join('\n  ')}`);
  });

  for (const p of kPhones) {
    it(`a new player's screens fill a ${p.name} phone, sharp and large enough for a thumb`, async () => {
      // A context of its own: a new player's empty storage on each phone.
      const context = await chromium.browser.createBrowserContext();
      const { page, problems } = await openPhonePage(context, `screen-${p.name}`, { phone: p });
      await loadGame(page, server.base, '');
      // The frame budget may be changing the drawing size just now; the canvas takes the size the
      // page asks for within a frame or two.
      await page.waitForFunction(() => {
        const canvas = document.querySelector('canvas');
        const asked = window.Module.zarvelloScreen;
        return asked && canvas.width === asked.width && canvas.height === asked.height;
      }, { timeout: 10000 });
      const c = await canvasFigures(page);
      figure(`${p.name}: the canvas covers ${(100 * c.coverage).toFixed(1)} % of the viewport, ` +
        `${c.box.width}x${c.box.height} CSS px drawn at ${c.pixels.width}x${c.pixels.height} pixels`);
      assert.ok(c.coverage >= 0.98, `the canvas covers ${(100 * c.coverage).toFixed(1)} % of the viewport`);
      // The phone's own pixels, up to 1080 across, unless the page's frame budget found this
      // machine too slow for them (then fewer, never under 540), as the page asked.
      const across = Math.min(1080, Math.round(c.box.width * c.ratio));
      assert.deepEqual([c.pixels.width, c.pixels.height], [c.asked.width, c.asked.height], 'drawn as the page asked');
      assert.ok(Math.abs(c.pixels.width - across) <= 1 || (c.pixels.width >= 540 && c.pixels.width < across),
        `drawn ${c.pixels.width} pixels across, not ${across} (or fewer, from 540, for the frame budget)`);
      assert.ok(Math.abs(c.pixels.height / c.pixels.width - c.box.height / c.box.width) < 0.01,
        'drawn in the shape it is shown');

      const screen = async (name) => {
        await shot(page, `screen-${p.name}-${name}`);
        const s = await smallest(page);
        measured.push({ screen: `${name} at ${p.name}`, ...s });
        return s;
      };
      const screens = [];
      const look = async (name) => screens.push([name, await screen(name)]);
      await look('1-tutorial');
      await tap(page, ...kTutorialNext);
      await sleep(900);
      await look('2-age-question');
      await tap(page, ...kYes);
      await sleep(500);
      await tap(page, ...kTutorialNext);
      await sleep(900);
      await look('3-network-question');
      await tap(page, ...kNo);
      await sleep(500);
      await tap(page, ...kTutorialNext);
      await sleep(900);
      await look('4-last-page');
      await tap(page, ...kTutorialNext);
      await sleep(2200); // the intro's entrance
      await look('5-intro');
      await tap(page, ...kOptions);
      await sleep(900);
      await look('6-options');
      await tap(page, ...kCalibration);
      await sleep(900);
      await look('7-timing');
      await tap(page, ...kCalibrationClose);
      await sleep(700);
      await tap(page, ...kOptionsClose);
      await sleep(700);
      await tap(page, ...kStart);
      await waitForScene(page, 'MenuScene');
      await sleep(1500);
      await look('8-menu');
      assert.deepEqual(problems, []);
      if (p.name === '412x915') {
        for (const [name, s] of screens) {
          assert.ok(s.text >= kLeastText, `${name}: a text of ${s.text.toFixed(1)} px (${s.textAt})`);
          assert.ok(s.button >= kLeastButton, `${name}: a button of ${s.button.toFixed(1)} px (${s.buttonAt})`);
        }
      }
      await context.close();
    });
  }

  // Frame rates depend on the machine (headless Chromium draws WebGL on the CPU): they are
  // figures, not a pass or a fail. At the phone's own pixels, then at 540 across, the fewest the
  // page's frame budget draws (where it takes a machine that cannot keep up).
  it('the densest song at a 412 x 915 phone\'s pixels and at the budget\'s fewest, with the CPU as it is and slowed four times', async () => {
    const id = densestSong();
    const p = kPhones[0];
    const across = Math.min(1080, Math.round(p.viewport.width * p.viewport.deviceScaleFactor));
    const sizes = [`${across}x${Math.round(across * p.viewport.height / p.viewport.width)}`,
      `540x${Math.round(540 * p.viewport.height / p.viewport.width)}`];
    for (const [k, size] of sizes.entries()) {
      const last = k === sizes.length - 1;
      const { page, problems } = await openPhonePage(chromium.browser, `screen-densest-${size}`,
        { phone: p });
      // The last run goes on a while after the song, which a bot's run otherwise ends with at once,
      // so that the end screen comes in whole.
      const lasting = last ? `&seconds=${Math.ceil(catalogue[id].duration + 45)}` : '';
      await loadGame(page, server.base, `scene=GameScene&song=${id}&autoplay&size=${size}${lasting}`);
      await tap(page, ...kInertTop); // a browser sounds only after a touch
      const c = await canvasFigures(page);
      assert.equal(`${c.pixels.width}x${c.pixels.height}`, size);
      await waitForSongTime(page, 4, 120000);
      if (last) {
        await shot(page, `screen-${p.name}-9-song`);
        madeForAThumb(`song at ${p.name}`, await smallest(page));
      }
      // Null when the run ended first: a bot that misses notes at a few frames a second loses
      // the song, and a lost song ends a scripted run.
      const rate = async (seconds) => {
        const from = await pageNow(page);
        await sleep(seconds * 1000);
        const f = await frameFigures(page, from, await pageNow(page));
        return f.frames < 2 ? null : { fps: 1000 / f.interval.median, work: f.work.median };
      };
      const said = (r) => (r ? `${r.fps.toFixed(1)} fps (the page's work ${r.work.toFixed(1)} ms a frame)`
        : 'none (the bot lost the song at that pace, which ends the run)');
      const plain = await rate(10);
      if (last) {
        await tap(page, ...kPause);
        await sleep(1200);
        await shot(page, `screen-${p.name}-10-pause`);
        madeForAThumb(`pause at ${p.name}`, await smallest(page));
        await tap(page, ...kResume);
        await sleep(4000); // the countdown back into the song
      }
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      const slowed = await rate(10);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      figure(`densest song (${catalogue[id].slug}) drawn at ${size}: median ${said(plain)} unthrottled, ` +
        `${said(slowed)} with the CPU slowed 4x`);
      if (last) {
        // The end screen's pieces come in one after another, the corner buttons last, then the stars.
        await waitForShown(page, ['EndGamePopup/ButtomBG/MenuButton', 'EndGamePopup/ExitButton'],
          (catalogue[id].duration * 3 + 60) * 1000);
        await sleep(2000);
        await shot(page, `screen-${p.name}-11-end`);
        madeForAThumb(`end screen at ${p.name}`, await smallest(page));
        const report = await waitForReport(page, 120000);
        figure(`the densest song at ${size}: ${report.ended ? 'played to its end' : 'lost'}, ` +
          `${report.score.totalHits} of ${report.song.count} notes hit`);
      }
      assert.deepEqual(problems, []);
      await page.close();
    }
  });

  it('a bare WebGL page of full-screen layers at the same sizes, beside it', async () => {
    const p = kPhones[0];
    const page = await chromium.browser.newPage();
    await page.emulate(p);
    const cdp = await page.createCDPSession();
    for (const size of ['1080x2399', '540x1199']) {
      const [width, height] = size.split('x').map(Number);
      const rates = [];
      for (const layers of [1, 2, 4]) {
        const plain = await bareLayersRate(page, width, height, layers, 2);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
        const slowed = await bareLayersRate(page, width, height, layers, 2);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
        rates.push(`${layers}: ${plain.toFixed(1)} / ${slowed.toFixed(1)}`);
      }
      figure(`a bare WebGL page at ${size}, full-screen layers a frame: fps unthrottled / with the CPU ` +
        `slowed 4x: ${rates.join(', ')}`);
    }
    await page.close();
  });
});
