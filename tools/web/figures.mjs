// node tools/web/figures.mjs PAGE_FOLDER MODULES: the page's download size, its time to the first
// frame and the frame-time split for "Garage" and "Day_Scene" in headless Chromium, as a phone.
import { readFileSync, statSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from './serve.mjs';

const [pageFolder, modules] = process.argv.slice(2).map((p) => resolve(p));
const { chromium } = createRequire(join(modules, 'index.js'))('playwright-core');
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

let total = 0, totalGz = 0;
for (const f of ['busgame.wasm', 'busgame.data', 'busgame.js', 'index.html']) {
  const bytes = readFileSync(join(pageFolder, f));
  const gz = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  totalGz += gz;
  console.log(`${f.padEnd(14)} ${(bytes.length / 1e6).toFixed(2)} MB, gzipped ${(gz / 1e6).toFixed(2)} MB`);
}
console.log(`${'download'.padEnd(14)} ${(total / 1e6).toFixed(2)} MB, gzipped ${(totalGz / 1e6).toFixed(2)} MB`);

const chromiumPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const server = await serve(pageFolder, 0);
const browser = await chromium.launch({
  executablePath: chromiumPath,
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
         '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
for (const scene of ['Garage', 'Day_Scene']) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
                                             isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/?scene=${scene}`);
  const times = () => page.evaluate(() =>
    typeof Module !== 'undefined' && Module.calledRun
      ? JSON.parse(Module.ccall('busgameFrameTimes', 'string', [], [])) : { frames: 0 });
  let first = null;
  while (!first) {
    const t = await times();
    if (t.frames > 0) first = await page.evaluate(() => performance.now());
    else await sleep(20);
  }
  await sleep(3000);
  const a = await times();
  const started = Date.now();
  await sleep(10000);
  const b = await times();
  const seconds = (Date.now() - started) / 1000;
  const n = b.frames - a.frames;
  const ms = (k) => ((b[k] - a[k]) / n * 1000).toFixed(2);
  console.log(`${scene}: first frame ${(first / 1000).toFixed(2)} s after the page was asked for; ` +
              `${(n / seconds).toFixed(1)} frames a second; per frame game ${ms('game')} ms, ` +
              `physics ${ms('physics')} ms, drawing ${ms('drawing')} ms`);
  await context.close();
}
await browser.close();
server.close();
