// The page's figures in headless Chromium: what is transferred before the first frame (gzipped),
// the time to the first frame, the bunnymark's main-thread time per frame against a plain
// Canvas 2D page drawing the same bunnies, and what a still menu costs.
// usage: node bench/web_bench.mjs --page build-web --native build [--only transfer|first|bunnies|menu]
//        [--seconds S] [--rounds N]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(path.join(here, '../tests/web/node_modules/playwright-core/index.mjs'));
const arg = (name, def) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : def;
};
const pageDir = path.resolve(arg('--page', 'build-web'));
const nativeDir = path.resolve(arg('--native', 'build'));
const seconds = Number(arg('--seconds', '5'));
const only = arg('--only', '');
const wanted = (part) => !only || only === part;

// The plain page sits beside the game's, so both come from the same server.
fs.copyFileSync(path.join(here, 'web_bunnies.html'), path.join(pageDir, 'bench_bunnies.html'));
const server = spawn(path.join(nativeDir, 'purrwick-devserver'), ['--port', '0', '--quiet', '--page', pageDir],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve, reject) => {
  let text = '';
  server.stdout.on('data', (d) => {
    text += d;
    const m = /^listening on (\S+)/m.exec(text);
    if (m) resolve(`http://${m[1]}/play`);
  });
  server.on('exit', (c) => reject(new Error('devserver ended with ' + c)));
});
const browser = await chromium.launch({ executablePath: process.env.PURRWICK_CHROMIUM || '/usr/bin/chromium-headless-shell' });

// Main-thread busy seconds so far and animation frames so far.
async function probe(page, cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const busy = metrics.find((m) => m.name === 'TaskDuration').value;
  return { busy, frames: await page.evaluate(() => window.__frames), at: Date.now() };
}
async function openCounted(url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 768 } });
  await context.addInitScript(() => {
    window.__frames = 0;
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) => raf((t) => { ++window.__frames; cb(t); });
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(url);
  return { context, page, cdp };
}
async function measure(page, cdp, warm, span = seconds) {
  await page.waitForTimeout(warm * 1000);
  const a = await probe(page, cdp);
  await page.waitForTimeout(span * 1000);
  const b = await probe(page, cdp);
  const frames = Math.max(1, b.frames - a.frames);
  return { msPerFrame: ((b.busy - a.busy) * 1000) / frames, core: (b.busy - a.busy) / ((b.at - a.at) / 1000),
           fps: frames / ((b.at - a.at) / 1000) };
}

const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(pageDir, f)), { level: 9 }).length;
const files = ['index.html', 'purrwick.js', 'purrwick.wasm'];
const transfer = files.reduce((n, f) => n + gz(f), 0);
if (wanted('transfer')) console.log(`transfer before the first frame: ${(transfer / 1024).toFixed(0)} KB gzipped (` +
            files.map((f) => `${f} ${(gz(f) / 1024).toFixed(0)}`).join(', ') + ')');

if (wanted('first')) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 768 } });
  const page = await context.newPage();
  const times = [];
  for (let i = 0; i < 3; ++i) {
    await page.goto(`${base}/?seed=7&offline=1&n=${i}`);
    times.push(await page.evaluate(() => window.purrwick.ready.then(() => performance.now())));
  }
  console.log(`first frame: ${times.map((t) => (t / 1000).toFixed(2)).join(' s, ')} s (first visit, then cached)`);
  await context.close();
}

// Rounds taken in turn, page then plain, so that a slow moment of the machine falls on both.
// Interference only ever adds time, so each side's best round is its figure; the median of the
// rounds' ratios is shown beside it.
const rounds = Number(arg('--rounds', '5'));
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
for (const n of wanted('bunnies') ? [1000, 5000] : []) {
  const g = [], p = [];
  for (let r = 0; r < rounds; ++r) {
    const game = await openCounted(`${base}/?scene=bunnymark&set=bunnies=${n}&offline=1`);
    await game.page.evaluate(() => window.purrwick.ready);
    g.push((await measure(game.page, game.cdp, 2, 2)).msPerFrame);
    await game.context.close();
    const plain = await openCounted(`${base}/bench_bunnies.html?bunnies=${n}`);
    p.push((await measure(plain.page, plain.cdp, 2, 2)).msPerFrame);
    await plain.context.close();
  }
  const best = (xs) => Math.min(...xs);
  console.log(`bunnymark ${n}: page ${best(g).toFixed(2)} ms/frame, plain canvas ${best(p).toFixed(2)} ms/frame: ` +
              `${(best(g) / best(p)).toFixed(2)}x (best of ${rounds} rounds each; median ratio ` +
              `${median(g.map((x, i) => x / p[i])).toFixed(2)}x)`);
}

if (wanted('menu')) {
  const menu = await openCounted(`${base}/?seed=7&offline=1`);
  await menu.page.evaluate(() => window.purrwick.ready);
  // From a second after the menu is up: the preloader's last frames are not counted.
  await menu.page.evaluate(() => window.purrwick.script('wait-log APP_ID: 400\nwait-log [Platform] 400\nwait 30\n'));
  const m = await measure(menu.page, menu.cdp, 1);
  console.log(`still menu: ${(m.core * 100).toFixed(2)} % of a core (main thread)`);
  // How soon the page reads a pointer move on the still menu (its tick follows within a frame
  // period): the still screen's timer must not hold input back.
  await menu.page.evaluate(() => {
    window.__waits = [];
    const push = PWP.push, frame = PWP.frame;
    let since = -1;
    PWP.push = function() { if (since < 0) since = performance.now(); return push.apply(this, arguments); };
    PWP.frame = function(t) {
      const r = frame(t);
      if (since >= 0 && PWP.input.length === 0) { window.__waits.push(performance.now() - since); since = -1; }
      return r;
    };
  });
  for (let i = 0; i < 20; ++i) {
    await menu.page.mouse.move(40 + i, 700);
    await menu.page.waitForTimeout(150 + 37 * (i % 5));
  }
  const waits = (await menu.page.evaluate(() => window.__waits)).sort((a, b) => a - b);
  if (waits.length) console.log(`a pointer move on the still menu is read after ${waits[waits.length >> 1].toFixed(1)} ms ` +
              `(median of ${waits.length}), ${waits[waits.length - 1].toFixed(1)} ms at most`);
  await menu.context.close();
}

await browser.close();
server.kill();
fs.rmSync(path.join(pageDir, 'bench_bunnies.html'), { force: true });
