// The page in headless Chromium against the native headless program: the same script gives the
// same log lines and pictures close to the native ones (text widths differ a little between the
// two text engines, so pictures are compared within a tolerance, never pixel for pixel).
// usage: node tests/web/run.mjs --page build-web --native build-test [--only NAME]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from './node_modules/playwright-core/index.mjs';

const arg = (name, def) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : def;
};
const pageDir = path.resolve(arg('--page', 'build-web'));
const nativeDir = path.resolve(arg('--native', 'build-test'));
const only = arg('--only', '');
const browserPath = process.env.PURRWICK_CHROMIUM || '/usr/bin/chromium-headless-shell';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'purrwick-web-test-'));

const TO_MENU = 'wait-log APP_ID: 400\nwait-log [Platform] 400\nwait 30\n';
const TO_SELECT = TO_MENU + 'tap plyBtn\nwait 5\n';
const TO_LEVEL1 = TO_SELECT + 'tap b1\nwait-log _toLevel != -1 60\nwait 10\n';

// The devserver answers consent and promotion requests and serves the page under /play/.
async function startServer(more = []) {
  const proc = spawn(path.join(nativeDir, 'purrwick-devserver'), ['--port', '0', '--quiet', '--page', pageDir, ...more],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    let text = '';
    proc.stdout.on('data', (d) => {
      text += d;
      const m = /^listening on (\S+)/m.exec(text);
      if (m) resolve(m[1]);
    });
    proc.on('exit', (code) => reject(new Error('devserver ended with ' + code)));
  });
  return { proc, base: `http://${address}` };
}

// The native program on the same script, in a folder of its own: its log and its pictures.
// It runs alongside the page (it mostly waits on its services' replies).
async function runNative(name, args, script) {
  const dir = path.join(work, 'native-' + name);
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'script.txt'), script + 'quit\n');
  const proc = spawn(path.join(nativeDir, 'purrwick'),
                     ['--headless', '--data-dir', 'data', '--log', 'log.txt', '--script', 'script.txt', ...args],
                     { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'], timeout: 240000,
                       env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
  let stderr = '';
  proc.stderr.on('data', (d) => { stderr += d; });
  const status = await new Promise((done) => proc.on('close', (code, signal) => done(signal || code)));
  if (status !== 0) throw new Error(`native ${name} ended with ${status}: ${stderr}`);
  const log = fs.readFileSync(path.join(dir, 'log.txt'), 'utf8').split('\n').filter((l) => l !== '');
  const picture = (file) => 'data:image/png;base64,' + fs.readFileSync(path.join(dir, file)).toString('base64');
  return { log, picture };
}

async function openGame(context, base, query) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${base}/play/?${query}`);
  await page.waitForFunction(() => window.purrwick && window.purrwick.ready);
  await page.evaluate(() => window.purrwick.ready);
  page.errors = errors;
  return page;
}

const runScript = (page, text) => page.evaluate((t) => window.purrwick.script(t), text);
const pageLog = (page) => page.evaluate(() => window.purrwick.log());
const pagePicture = (page, name) => page.evaluate((n) => window.purrwick.files[n], name);

// Mean channel difference (0-255) and the share of pixels off by more than a quarter.
async function difference(browser, a, b) {
  const page = await browser.newPage();
  const r = await page.evaluate(async ([a, b]) => {
    const load = (src) => new Promise((ok, fail) => {
      const img = new Image();
      img.onload = () => ok(img);
      img.onerror = fail;
      img.src = src;
    });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    const w = 640, h = 384;  // both at half size: a pixel's worth of drift is not a difference
    const pixels = (img) => {
      const c = new OffscreenCanvas(w, h);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let sum = 0, far = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let d = 0;
      for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(pa[i + k] - pb[i + k]));
      sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
      if (d > 64) ++far;
    }
    return { mean: sum / (w * h * 3), far: far / (w * h), size: [ia.width, ia.height, ib.width, ib.height] };
  }, [a, b]);
  await page.close();
  return r;
}

function expect(ok, what) {
  if (!ok) throw new Error(what);
}

async function expectClose(browser, name, nativePicture, webPicture, { mean = 12, far = 0.08 } = {}) {
  expect(webPicture, `${name}: the page wrote no picture`);
  const d = await difference(browser, nativePicture, webPicture);
  fs.writeFileSync(path.join(work, `web-${name}`), Buffer.from(webPicture.split(',')[1], 'base64'));
  console.log(`  ${name}: mean difference ${d.mean.toFixed(2)}, ${(d.far * 100).toFixed(1)} % of pixels far off`);
  expect(d.size[0] === d.size[2] && d.size[1] === d.size[3], `${name}: sizes differ ${d.size}`);
  expect(d.mean < mean && d.far < far, `${name}: too far from the native picture (see ${work})`);
}

// What the page's canvas shows now, at its own size and pixel ratio, against a picture of the
// whole stage composed afresh.
async function expectCanvasShows(browser, page, whole, what, mean = 0.5) {
  const shown = await page.evaluate(() => document.getElementById('stage').toDataURL('image/png'));
  const d = await difference(browser, whole, shown);
  console.log(`  canvas, ${what}: mean difference ${d.mean.toFixed(2)}, ${d.far} of pixels far off`);
  expect(d.mean < mean && d.far === 0, `the canvas is not ${what}: mean ${d.mean.toFixed(2)}, ${d.far}`);
}

function sameLines(name, native, web) {
  const n = Math.max(native.length, web.length);
  for (let i = 0; i < n; ++i) {
    if (native[i] !== web[i])
      throw new Error(`${name}: log line ${i + 1} differs\n  native: ${native[i]}\n  page:   ${web[i]}`);
  }
}

// Ready to drag: the first free pet's centre and the middle of the mother, from the dump.
function kittenAndMother(dump) {
  const re = /^( *)(\S+) "([^"]*)"(?: frame=\d+\/\d+)? visible=(\d) alpha=\S+ bounds=(-?\d+),(-?\d+),(-?\d+),(-?\d+)/;
  let kitten = null, mother = null, inMom = -1;
  for (const line of dump.split('\n')) {
    const m = re.exec(line);
    if (!m) continue;
    const depth = m[1].length, [x, y, w, h] = m.slice(5, 9).map(Number);
    if (inMom >= 0 && depth <= inMom) inMom = -1;
    if (m[3] === 'mom') inMom = depth;
    if (inMom >= 0 && m[3] === 'msk') mother = [x + w / 2, y + h / 2];
    if (!kitten && m[2] === 'Kitn' && m[4] === '1') kitten = [x + w / 2, y + h / 2];
  }
  return { kitten, mother };
}

const tests = {
  // Level 1 won with the fast-win setting: the same log as natively, the menu and the level
  // close to the native pictures, and the saved level still there after a reload.
  async level(browser, base) {
    const script = TO_MENU + 'screenshot menu.png\ntap plyBtn\nwait 60\nscreenshot select.png\ntap b1\n' +
                   'wait-log _toLevel != -1 60\n' +
                   'wait 10\nscreenshot level.png\nwait 150\ntap nxBtn\nwait-log [SAVE]:2 200\n';
    const native = await runNative('level', ['--seed', '7', '--offline', '--set', 'TEST_FAST_WIN=1'], script);
    const context = await browser.newContext({ viewport: { width: 1280, height: 768 } });
    const page = await openGame(context, base, 'headless=1&seed=7&offline=1&set=TEST_FAST_WIN=1');
    await runScript(page, script);
    sameLines('level', native.log, await pageLog(page));
    await expectClose(browser, 'menu.png', native.picture('menu.png'), await pagePicture(page, 'menu.png'));
    await expectClose(browser, 'level.png', native.picture('level.png'), await pagePicture(page, 'level.png'));
    // The level numbers: white letters whose deep rim must stand out as natively.
    await expectClose(browser, 'select.png', native.picture('select.png'), await pagePicture(page, 'select.png'),
                      { mean: 3, far: 0.005 });
    // Progress survives the reload: level 2 opens from the level select.
    await page.reload();
    await page.waitForFunction(() => window.purrwick && window.purrwick.ready);
    await page.evaluate(() => window.purrwick.ready);
    await runScript(page, TO_SELECT + 'tap b2\nwait-log _toLevel != -1 60\n');
    expect((await pageLog(page)).includes('_toLevel != -1'), 'level 2 did not open after the reload');
    expect(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
    await context.close();
  },

  // A finger carries a kitten to its mother, through the browser's own touch events.
  async touch(browser, base) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 768 }, hasTouch: true });
    const page = await openGame(context, base, 'headless=1&seed=7&offline=1');
    await runScript(page, TO_LEVEL1);
    const before = await page.evaluate(() => window.purrwick.dump());
    const { kitten, mother } = kittenAndMother(before);
    expect(kitten && mother, 'no kitten or mother in the dump');
    const cdp = await context.newCDPSession(page);
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: p[0], y: p[1], id: 1 }] });
    await touch('touchStart', kitten);
    for (let i = 1; i <= 8; ++i) {
      await touch('touchMove', [kitten[0] + (mother[0] - kitten[0]) * i / 8, kitten[1] + (mother[1] - kitten[1]) * i / 8]);
      await runScript(page, 'wait 1\n');
    }
    await touch('touchEnd', mother);
    await runScript(page, 'wait 5\n');
    const nursing = (d) => (d.match(/KitnSuck:KitnSuckMc "" frame=\d+\/\d+ visible=1/g) || []).length;
    const after = await page.evaluate(() => window.purrwick.dump());
    expect(nursing(after) === nursing(before) + 1, `no kitten at its mother after the drag (${nursing(before)} -> ${nursing(after)})`);
    await context.close();
  },

  // The consent age question from the devserver, close to the native picture of it.
  async consent(browser, base) {
    const script = 'wait-log APP_ID: 400\nwait 60\nscreenshot consent.png\n';
    const urls = ['--consent-url', `${base}/consent/`, '--promo-url', `${base}/promo/`];
    const native = await runNative('consent', ['--seed', '7', ...urls], script);
    const context = await browser.newContext({ viewport: { width: 1280, height: 768 } });
    const page = await openGame(context, base, 'headless=1&seed=7&consent-url=/consent/&promo-url=/promo/');
    await runScript(page, script);
    const dump = await page.evaluate(() => window.purrwick.dump());
    expect(dump.includes('"agebtns20_age"'), 'the age question is not up');
    await expectClose(browser, 'consent.png', native.picture('consent.png'), await pagePicture(page, 'consent.png'));
    await context.close();
  },

  // The language picker in Arabic: right-to-left text through the canvas's own shaping.
  async arabic(browser, base) {
    const script = TO_MENU + 'tap mcComboBox\nwait 15\nscreenshot picker-ar.png\n';
    const native = await runNative('arabic', ['--seed', '7', '--offline', '--lang', 'ar'], script);
    const context = await browser.newContext({ viewport: { width: 1280, height: 768 } });
    const page = await openGame(context, base, 'headless=1&seed=7&offline=1&lang=ar');
    await runScript(page, script);
    await expectClose(browser, 'picker-ar.png', native.picture('picker-ar.png'), await pagePicture(page, 'picker-ar.png'));
    await context.close();
  },

  // A more-games row opens its page in a new tab, and only once the grown-ups' question is
  // answered right.
  async link(browser) {
    const server = await startServer(['--scenario', 'returning']);
    const context = await browser.newContext({ viewport: { width: 1280, height: 768 } });
    try {
      // The new tab goes nowhere: only the devserver is reached.
      await context.route((url) => !url.href.startsWith(server.base), (route) => route.abort());
      const page = await openGame(context, server.base, 'headless=1&seed=3&consent-url=/consent/&promo-url=/promo/');
      const tabs = [];
      context.on('page', (p) => tabs.push(p));
      const question = async () => {
        const m = /"question".*text="(\d+) \u00D7 (\d+) =/.exec(await page.evaluate(() => window.purrwick.dump()));
        return m ? Number(m[1]) * Number(m[2]) : -1;
      };
      const type = (n) => runScript(page, [...String(n)].map((d) => `tap ParentalGate.key${d}\nwait 1\n`).join(''));
      await runScript(page, 'wait-log +++INIT 3000\nwait 300\ntap plyBtn\nwait 20\ntap btnMg\nwait 5\ntap btnInstall\nwait 2\n');
      let answer = await question();
      expect(answer >= 10, 'the row\'s tap did not ask the grown-ups\' question');
      await type(answer + 1);
      await runScript(page, 'wait-idle 3000\nwait 5\n');
      expect(tabs.length === 0, 'a tab opened after a wrong answer');
      await runScript(page, 'tap btnInstall\nwait 2\n');
      answer = await question();
      expect(answer >= 10, 'the second tap did not ask again');
      await type(answer);
      await runScript(page, 'wait-idle 3000\nwait 5\n');
      expect(tabs.length === 1, `${tabs.length} tabs opened after the right answer`);
      expect((await pageLog(page)).some((l) => l.startsWith('open link http')), 'the link was not reported');
      expect(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
    } finally {
      await context.close();
      server.proc.kill();
    }
  },

  // The house interstitial of the loading view freezes the screen into a bitmap and shows it
  // under the advert: a few ticks in, while the veil is still light, the frozen picture is what
  // the native program shows; closing the advert takes the picture away.
  async interstitial(browser) {
    const server = await startServer(['--scenario', 'returning']);
    const context = await browser.newContext({ viewport: { width: 1280, height: 768 }, deviceScaleFactor: 1.5 });
    try {
      const nextLevel = 'wait 150\ntap nxBtn\n';
      const script =
          'wait-log APP_ID: 2000\nwait-log [Platform] 2000\nwait 30\ntap plyBtn\n' +
          'wait-log "[AdMob] Interstitial Opened" 300\nwait 2\ntap closeBtn\nwait 90\n' +
          'tap b2\nwait 5\ntap b1\nwait-log "[AdMob] Interstitial Opened" 300\nwait 2\ntap closeBtn\n' +
          nextLevel + 'wait-log [SAVE]:2 200\n' + nextLevel + 'wait-log [SAVE]:3 200\n' + nextLevel +
          'wait-log showInterstitialAds 300\nwait 3\nscreenshot frozen.png\n';
      const urls = ['--consent-url', `${server.base}/consent/`, '--promo-url', `${server.base}/promo/`];
      const native = runNative('interstitial', [...urls, '--ads', 'simulated', '--set', 'TEST_FAST_WIN=1',
                                                '--set', 'classic=1'], script);
      native.catch(() => {});  // awaited below; a page failure first must not leave it unheard
      const page = await openGame(context, server.base, 'headless=1&consent-url=/consent/&promo-url=/promo/' +
                                  '&ads=simulated&set=TEST_FAST_WIN=1&set=classic=1');
      await runScript(page, script);
      const dump = () => page.evaluate(() => window.purrwick.dump());
      const up = await dump();
      expect(up.includes('Bitmap "_screenShot"') && up.includes('Sprite "_closeMc"'), 'the interstitial is not up');
      const frozen = await pagePicture(page, 'frozen.png');
      await expectClose(browser, 'frozen.png', (await native).picture('frozen.png'), frozen, { mean: 3, far: 0.02 });
      await expectCanvasShows(browser, page, frozen, 'the frozen picture');
      await runScript(page, 'wait 42\ntap _closeMc\nwait 60\nscreenshot after.png\n');
      expect(!(await dump()).includes('_screenShot'), 'the frozen picture stayed after the close');
      await expectCanvasShows(browser, page, await pagePicture(page, 'after.png'), 'the screen after the close');
      expect((await pageLog(page)).includes(' +[EVENT]:interstitialDismissed'), 'no dismissal in the log');
      expect(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
    } finally {
      await context.close();
      server.proc.kill();
    }
  },

  // Escape and the browser's back are the back key: on the menu each asks whether to leave.
  async back(browser, base) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 768 } });
    const page = await openGame(context, base, 'headless=1&seed=7&offline=1');
    await runScript(page, TO_MENU);
    const asking = async () => /"leaveui" frame=\d+\/\d+ visible=1/.test(await page.evaluate(() => window.purrwick.dump()));
    expect(!(await asking()), 'the leave question is up before any back key');
    await page.keyboard.press('Escape');
    await runScript(page, 'wait 2\n');
    expect(await asking(), 'Escape did not ask whether to leave');
    await runScript(page, 'tap leaveui_no\nwait 2\n');
    expect(!(await asking()), 'the leave question stayed up after "no"');
    await page.evaluate(() => history.back());
    // The history step arrives on its own; each look gives it a tick.
    let asked = false;
    for (let i = 0; i < 50 && !asked; ++i) {
      await runScript(page, 'wait 1\n');
      asked = await asking();
    }
    expect(asked, 'the browser\'s back did not ask whether to leave');
    expect(await page.evaluate(() => history.state && history.state.purrwick === 'play'), 'the page left its history entry');
    await context.close();
  },

  // A cached file is kept as base64 (not hex, twice its size); a full storage quota keeps the
  // progress for the session with one log line, and the game goes on.
  async storage(browser, base) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 768 } });
    let page = await openGame(context, base, 'headless=1&seed=7&consent-url=/consent/&promo-url=/promo/');
    await runScript(page, 'wait-log APP_ID: 400\nwait 60\n');
    const kept = await page.evaluate(() => {
      const key = Object.keys(localStorage).find((k) => k.startsWith('purrwick.files.') && k !== 'purrwick.files.index');
      const text = key ? localStorage.getItem(key) : '';
      return { key, text: text.slice(0, 4), size: text.length, bytes: text.startsWith('b64:') ? atob(text.slice(4)).length : -1 };
    });
    expect(kept.key && kept.text === 'b64:' && kept.bytes > 0 && kept.size <= 4 + Math.ceil(kept.bytes / 3) * 4,
           'the cached file is not kept as base64: ' + JSON.stringify(kept));
    await page.close();

    await context.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function(k, v) {
        if (k !== 'purrwick.probe') throw new DOMException('the quota is used up', 'QuotaExceededError');
        return setItem.call(this, k, v);
      };
    });
    page = await openGame(context, base, 'headless=1&seed=7&offline=1&set=TEST_FAST_WIN=1');
    await runScript(page, TO_LEVEL1 + 'wait 150\ntap nxBtn\nwait-log [SAVE]:2 200\nwait 30\n');
    const log = await pageLog(page);
    const refusals = log.filter((l) => l.startsWith('[Store] cannot save'));
    expect(refusals.length === 1, 'not one line for the refused store: ' + JSON.stringify(refusals));
    expect(refusals[0].includes('QuotaExceededError'), 'the line does not say why: ' + refusals[0]);
    expect(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
    await context.close();
  },

  // The page's canvas, redrawn only where the menu's loops changed it frame after frame (and
  // over the kept base), shows what a picture composed whole shows.
  async partial(browser, base) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 768 } });
    const page = await openGame(context, base, 'headless=1&seed=7&offline=1');
    await runScript(page, TO_MENU);
    for (let i = 0; i < 16; ++i) await runScript(page, 'wait 2\n');
    await runScript(page, 'screenshot whole.png\n');
    const shown = await page.evaluate(() => document.getElementById('stage').toDataURL('image/png'));
    const d = await difference(browser, await pagePicture(page, 'whole.png'), shown);
    expect(d.size[0] === d.size[2] && d.size[1] === d.size[3], `sizes differ ${d.size}`);
    expect(d.mean < 0.5 && d.far === 0, `the canvas is not the whole picture: mean ${d.mean.toFixed(2)}, ${d.far}`);
    await context.close();
  },

  // On the real clock a menu whose loops change every few ticks wakes the page only on the
  // ticks that change it, and a touch on it is still answered.
  async still(browser, base) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 768 } });
    const page = await openGame(context, base, 'seed=7&offline=1');
    await runScript(page, TO_MENU);
    const counts = await page.evaluate(() => new Promise((done) => {
      const frame = PWP.frame, compose = PWC.compose, draw = PWC.draw;
      const n = { wakes: 0, draws: 0 };
      PWP.frame = function(t) { ++n.wakes; return frame(t); };
      PWC.compose = function() { ++n.draws; return compose.apply(this, arguments); };
      PWC.draw = function() { ++n.draws; return draw.apply(this, arguments); };
      setTimeout(() => { PWP.frame = frame; PWC.compose = compose; PWC.draw = draw; done(n); }, 2000);
    }));
    expect(counts.draws >= 5, `the menu's loops drew ${counts.draws} times in 2 s`);
    expect(counts.wakes <= counts.draws * 1.25 + 4, `${counts.wakes} wakes for ${counts.draws} pictures`);
    const dump = await page.evaluate(() => window.purrwick.dump());
    const play = /"plyBtn"[^\n]*? visible=1 [^\n]*?bounds=(-?\d+),(-?\d+),(\d+),(\d+)/.exec(dump);
    expect(play, 'no Play button in the dump');
    const [x, y, w, h] = play.slice(1).map(Number);
    await page.mouse.click(x + w / 2, y + h / 2);
    await runScript(page, 'wait 20\n');
    expect(/"b1"/.test(await page.evaluate(() => window.purrwick.dump())), 'the tap on Play led nowhere');
    expect(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
    await context.close();
  },

  // After the first visit the page starts without a network, and the services' failed
  // requests leave the game going as natively offline.
  async offline(browser, base) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 768 } });
    const page = await openGame(context, base, 'headless=1&seed=7');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => caches.open('purrwick-page').then((c) => c.match('purrwick.wasm')).then(Boolean));
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.purrwick && window.purrwick.ready, null, { timeout: 20000 });
    await page.evaluate(() => window.purrwick.ready);
    await runScript(page, TO_MENU);
    const dump = await page.evaluate(() => window.purrwick.dump());
    expect(/"plyBtn"|"agebtns20_age"/.test(dump), 'the game did not start offline: ' + dump.slice(0, 200));
    await context.close();
  },
};

const server = await startServer();
const browser = await chromium.launch({ executablePath: browserPath, args: ['--no-sandbox'] });
let failed = 0;
try {
  for (const [name, test] of Object.entries(tests)) {
    if (only && name !== only) continue;
    const started = Date.now();
    try {
      await test(browser, server.base);
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${name}: ${e.message}`);
    }
  }
} finally {
  await browser.close();
  server.proc.kill();
}
console.log(failed ? `${failed} failed; pictures in ${work}` : 'all passed');
if (!failed) fs.rmSync(work, { recursive: true, force: true });
process.exit(failed ? 1 : 0);
