// node tools/web/browser-test.mjs PAGE_FOLDER SHOTS_FOLDER MODULES: plays the web page in headless Chromium
// as a touch phone would: fills the profile, reaches the garage, drives "Day_Scene" with two fingers
// until the speed shows, then reloads and finds the save. Exits 1 on the first thing that fails.
import { mkdirSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';
import { createRequire } from 'node:module';
import { serve } from './serve.mjs';

const [pageFolder, shotsFolder, modules] = process.argv.slice(2).map((p) => resolve(p));
// playwright-core, installed by tools/web/test outside the repository (MODULES is its node_modules).
const { chromium } = createRequire(join(modules, 'index.js'))('playwright-core');
mkdirSync(shotsFolder, { recursive: true });

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set CHROMIUM to the browser)');
}

// A PNG's pixels, read straight from its rows: { width, height, channels, pixel(x, y) → [r, g, b] }.
function decodePng(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20), colourType = png[25];
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colourType];
  const chunks = [];
  for (let at = 8; at < png.length; ) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    if (type === 'IDAT') chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      row[i] = (row[i] + predictor) & 0xff;
    }
    rows.push(row);
    previous = row;
  }
  const pixel = (x, y) => {
    const at = rows[y].subarray(x * channels, x * channels + channels);
    return channels < 3 ? [at[0], at[0], at[0]] : [at[0], at[1], at[2]];
  };
  return { width, height, channels, pixel };
}

// Whether a picture shows only one colour.
function isBlank({ width, height, pixel }) {
  const first = pixel(0, 0).join();
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; x += 7) if (pixel(x, y).join() !== first) return false;
  return true;
}

// The share of grass-green pixels in a box given in fractions of the picture.
function greenShare({ width, height, pixel }, left, top, right, bottom) {
  let green = 0, all = 0;
  for (let y = Math.floor(top * height); y < bottom * height; y += 3)
    for (let x = Math.floor(left * width); x < right * width; x += 3) {
      const [r, g, b] = pixel(x, y);
      if (g > r + 25 && g > b + 25) ++green;
      ++all;
    }
  return all ? green / all : 0;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const failures = [];
const server = await serve(pageFolder, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: findChromium(),
  // Chromium's sandbox does not start as root; every other user keeps it.
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
         '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
// A phone held sideways: 844 × 390 points, 19.5:9.
const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
                                           isMobile: true, hasTouch: true });
const page = await context.newPage();
const log = [];
page.on('console', (m) => {
  log.push(`${m.type()}: ${m.text()}`);
  if (m.type() === 'error') failures.push(`page log: ${m.text()}`);
});
page.on('pageerror', (e) => failures.push(`page error: ${e.message}`));

async function step(name, work) {
  const started = Date.now();
  try {
    await work();
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failures.push(`${name}: ${e.message}`);
    console.log(`FAIL ${name}: ${e.message}`);
    throw e;
  }
}

async function waitForLog(text, ms = 60000) {
  const until = Date.now() + ms;
  while (!log.some((line) => line.includes(text))) {
    if (Date.now() > until) throw new Error(`the page never logged ${JSON.stringify(text)}`);
    await sleep(100);
  }
}

// A widget's centre in the page's points, and what it shows.
async function widget(path) {
  const w = await page.evaluate((p) => {
    const found = JSON.parse(Module.ccall('busgameWidget', 'string', ['string'], [p]));
    if (!found) return null;
    const c = document.getElementById('canvas');
    const sx = c.clientWidth / c.width, sy = c.clientHeight / c.height;
    return { ...found, cx: (found.x + found.width / 2) * sx, cy: (c.height - found.y - found.height / 2) * sy,
             points: found.height * sy, left: found.x * sx, right: (found.x + found.width) * sx,
             top: (c.height - found.y - found.height) * sy, bottom: (c.height - found.y) * sy };
  }, path);
  if (!w) throw new Error(`no widget ${path}`);
  return { ...w, path };
}

async function tap(path) {
  const w = await widget(path);
  if (!w.shown) throw new Error(`${path} is not shown`);
  await page.touchscreen.tap(w.cx, w.cy);
  await sleep(300);
}

// The full-screen button is shown and lies clear of the scene's widgets at `paths`.
async function fullScreenButtonClearOf(paths) {
  const b = await page.locator('#fullscreen').boundingBox();
  if (!b) throw new Error('the page offers no full screen');
  for (const path of paths) {
    const w = await widget(path);
    if (w.shown && b.x < w.right && w.left < b.x + b.width && b.y < w.bottom && w.top < b.y + b.height)
      throw new Error(`the full-screen button covers ${path}`);
  }
}

async function shot(name) {
  const png = await page.screenshot();
  writeFileSync(join(shotsFolder, `${name}.png`), png);
  const picture = decodePng(png);
  if (isBlank(picture)) throw new Error(`the ${name} screenshot is blank`);
  return picture;
}

try {
  await step('the page loads and shows the profile', async () => {
    await page.goto(url);
    await waitForLog('scene "Profile" loaded');
    await sleep(1500);
    await shot('profile');
    await fullScreenButtonClearOf(['Canvas/AvatarSmall', 'Canvas/Name']);
  });
  await step('the profile takes taps and the soft keyboard', async () => {
    await tap('Canvas/Name');
    if (await page.evaluate(() => document.activeElement.id) !== 'keyboard')
      throw new Error('a tap on the name field did not bring up the keyboard');
    await page.keyboard.type('Dana');
    await tap('Canvas/Age');
    // Held for a few frames, as a finger would: the widgets read keys once a frame.
    await page.keyboard.press('Backspace', { delay: 100 });
    await page.keyboard.type('34');
    await sleep(300);
    await shot('profile-filled');
    await tap('Canvas/Submit');
    await waitForLog('scene "Garage" loaded');
  });
  await step('the garage shows the bus', async () => {
    await sleep(2000);
    await shot('garage');
    await tap('Canvas/SelectButtons/Drive');
    await waitForLog('scene "Day_Scene" loaded', 120000);
  });
  await step('two fingers drive until the speed shows', async () => {
    await sleep(2000);
    const gas = await widget('Canvas/Controls/Gas');
    const right = await widget('Canvas/Controls/Arrows/Right');
    const cdp = await context.newCDPSession(page);
    const fingers = (moved) => [
      { x: gas.cx, y: gas.cy + moved, id: 1 },
      { x: right.cx, y: right.cy, id: 2 },
    ];
    // The GAS finger goes down first, the steering one a moment later; both stay down, moving a little.
    const press = async () => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(0).slice(0, 1) });
      await sleep(300);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(0) });
    };
    // The dashboard of whichever bus the garage sent out.
    let dial = null;
    for (let n = 0; n < 8 && !dial; ++n) dial = await widget(`Bus${n}(Clone)/Dashboard/kmh`).catch(() => null);
    if (!dial) throw new Error('no bus with a dashboard in the scene');
    // The first press counts, even on a slow machine where it lands while "Get ready..." still
    // covers the controls.
    await press();
    let speed = 0;
    for (let i = 1; i <= 100 && speed < 5; ++i) {
      await sleep(200);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(i % 2) });
      speed = parseFloat((await widget(dial.path)).text) || 0;
    }
    const driving = await shot('driving');
    // The road ahead, between the controls: asphalt, not the grass the town stands on (a shallow
    // depth buffer once let the ground show through it).
    const grass = greenShare(driving, 0.3, 0.55, 0.7, 0.8);
    if (grass > 0.2) throw new Error(`the road ahead shows grass (${(grass * 100).toFixed(0)} % green)`);
    if (await page.isVisible('#fullscreen')) throw new Error('the full-screen button stays while the player drives');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    if (speed < 5) throw new Error(`the speed never rose past 5 (it shows ${speed})`);
    console.log(`     speed shown: ${speed}`);
  });
  await step('after a reload the save is still there', async () => {
    // The last commit's write-back finishes before the page goes.
    await page.evaluate(() => new Promise((done) => {
      Module.onSaved = () => done();
      Module.persistSave();
    }));
    log.length = 0;
    await page.reload();
    // A player with a profile goes straight on to the garage.
    await waitForLog('scene "Garage" loaded');
    await sleep(1500);
    const name = await page.evaluate(() => {
      const db = FS.readFile('/save/busgame.db');
      return new TextDecoder('latin1').decode(db).includes('Dana');
    });
    if (!name) throw new Error('the save file has lost the profile');
    await shot('reloaded');
    await fullScreenButtonClearOf(['Canvas/Title', 'Canvas/Money', 'Canvas/MainMenu/Quit',
                                   'Canvas/MainMenu/SettingsButton']);
  });
} catch {
  // reported above
}
await browser.close();
server.close();
writeFileSync(join(shotsFolder, 'page-log.txt'), log.join('\n') + '\n');
if (failures.length) {
  console.log(failures.map((f) => `  ${f}`).join('\n'));
  process.exit(1);
}
console.log(`browser test passed; screenshots in ${shotsFolder}`);
