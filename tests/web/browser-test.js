// The built site in a real browser at a phone's size: Debian's Chromium, driven through
// puppeteer-core, with real touches at the places the game's `show` answers give.
//
//   node --test tests/web/browser-test.js        (scripts/web-test.sh sets it all up)
//
// SIDEWAYS_SITE_URL: the served site; SIDEWAYS_WEB_OUT: where screenshots and figures go.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const siteUrl = process.env.SIDEWAYS_SITE_URL || 'http://127.0.0.1:8080/';
const outDir = process.env.SIDEWAYS_WEB_OUT || path.join(__dirname, '..', '..', 'build', 'web', 'test-output');
const phone = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };

let browser;
let page;
let profile;
const figures = {};

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

async function run(line) {
  const text = await page.evaluate((l) => window.sideways.run(l), line);
  return text ? JSON.parse(text) : null;
}

async function until(what, check, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await check();
    if (last) return last;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
}

async function onScreen(name) {
  await until(`the screen ${name}`, async () => (await run('screen')).screen === name);
}

// The centre of an object's on-screen rectangle, in CSS pixels, from its `show` answer.
async function centreOf(name) {
  const shown = await until(`${name} on screen`, async () => {
    const s = await run(`show ${name}`);
    return s && s.active && s.rect ? s : null;
  });
  const [x, y, w, h] = shown.rect;
  return { x: x + w / 2, y: y + h / 2 };
}

async function touch(name) {
  const at = await centreOf(name);
  await page.touchscreen.tap(at.x, at.y);
}

async function openPage() {
  page = await browser.newPage();
  await page.setViewport(phone);
  page.on('pageerror', (e) => console.log('page error:', e.message));
  const started = Date.now();
  await page.goto(siteUrl, { waitUntil: 'load' });
  await page.waitForFunction(() => window.sideways && window.sideways.firstFrameMs, { timeout: 30000 });
  return { firstFrameMs: await page.evaluate(() => window.sideways.firstFrameMs), wallMs: Date.now() - started };
}

before(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sideways-browser-'));
  const args = ['--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'];
  // Chromium's sandbox refuses to start as root (CI runs as root).
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: profile, args });
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log('figures:', JSON.stringify(figures));
});

test('a fresh profile starts on the garage with no car bought', async () => {
  const opened = await openPage();
  figures.firstFrameMs = Math.round(opened.firstFrameMs);
  assert.equal((await run('screen')).screen, 'Home_Screen');
  const button = await run('show raceButton');
  assert.match(button.text, /Unlock/);
  assert.equal((await run('get cash')).absent, true, 'a fresh install has saved no cash');
  await sleep(300);
  await page.screenshot({ path: path.join(outDir, 'garage.png') });
});

test('a touch on the buy button buys car 0', async () => {
  await touch('raceButton');
  await until('the purchase', async () => !/Unlock/.test((await run('show raceButton')).text));
  const cash = await run('get cash');
  assert.equal(Number(cash.value), 3000, 'car 0 costs 12000 of the 15000 to start with');
  const trouble = await page.evaluate(() => window.sideways.saved());
  assert.equal(trouble, null, 'the purchase reached IndexedDB');
  assert.ok(await page.evaluate(() => window.sideways.flushes()) >= 1);
});

test('touches on the race button and on a track start a race', async () => {
  await touch('raceButton');
  await onScreen('Level_Select');
  await touch('Button_Level_1');
  await onScreen('Level 1');
});

test('two fingers at once hold the accelerator and steer: the car moves and turns', async () => {
  const accel = await centreOf('AccelDown');
  const left = await centreOf('TurnLeft');
  // The countdown: game time, which runs behind the clock on a slow machine.
  await until('the countdown to end', async () => (await run('car')).fields.Game_Playing, 30000);
  const start = await run('car');
  const cdp = await page.target().createCDPSession();
  const points = [{ x: accel.x, y: accel.y, id: 1 }, { x: left.x, y: left.y, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
  const before = await page.metrics();
  // Frame times measured in the page while the race runs.
  const frames = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    function tick(t) {
      times.push(t);
      if (t - times[0] < 3000) requestAnimationFrame(tick); else resolve(times);
    }
    requestAnimationFrame(tick);
  }));
  const held = await run('car');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const moved = Math.hypot(held.x - start.x, held.y - start.y);
  assert.ok(moved > 5, `the car moved ${moved.toFixed(2)} units`);
  assert.ok(Math.abs(held.angle - start.angle) > 10, `the car turned from ${start.angle} to ${held.angle}`);

  const gaps = frames.slice(1).map((t, i) => t - frames[i]);
  figures.raceFps = Math.round((gaps.length / ((frames[frames.length - 1] - frames[0]) / 1000)) * 10) / 10;
  figures.worstFrameMs = Math.round(Math.max(...gaps) * 10) / 10;
  const metrics = await page.metrics();
  // How much of the race's wall time the page's main thread spent working.
  figures.mainThreadBusy = Math.round(((metrics.TaskDuration - before.TaskDuration) /
    (metrics.Timestamp - before.Timestamp)) * 100) / 100;
  figures.raceJsHeapMiB = Math.round((metrics.JSHeapUsedSize / 1048576) * 10) / 10;
  figures.raceWasmMemoryMiB = await page.evaluate(() => Math.round(Module.HEAP8.length / 1048576));
  await page.screenshot({ path: path.join(outDir, 'race.png') });
});

test('a touch on the pause button pauses the race, and resume goes on', async () => {
  await touch('PauseClicked');
  await until('the pause panel', async () => (await run('show ResumeClicked')).active);
  const a = (await run('car')).fields;
  await sleep(500);
  const b = (await run('car')).fields;
  assert.equal(b.Game_Playing, false);
  assert.equal(a.TotalRaceTime, b.TotalRaceTime, 'the race clock stands still while paused');
  await page.screenshot({ path: path.join(outDir, 'paused.png') });
  await touch('ResumeClicked');
  await until('the race again', async () => !(await run('show ResumeClicked')).active);
});

test('the page going to the background pauses the race', async () => {
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await until('the pause panel', async () => (await run('show ResumeClicked')).active);
  assert.equal((await run('car')).fields.Game_Playing, false);
  await page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
});

test('the canvas follows rotation: upright asks to turn the phone and pauses, sideways fills the new size', async () => {
  await touch('ResumeClicked');
  await until('the race again', async () => (await run('car')).fields.Game_Playing);
  await page.setViewport({ ...phone, width: 412, height: 915, isLandscape: false });
  await until('the turn-your-phone view', async () =>
    page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none'));
  await until('the race paused', async () => (await run('show ResumeClicked')).active);
  await page.screenshot({ path: path.join(outDir, 'portrait.png') });
  await page.setViewport({ ...phone, width: 800, height: 360 });
  await until('the turn-your-phone view gone', async () =>
    page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none'));
  // The drawing buffer is the CSS size at the device's pixel ratio.
  const size = await until('the canvas at 800 x 360', async () => {
    const s = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    return Math.abs(s[0] - 800 * 2.625) <= 1 && Math.abs(s[1] - 360 * 2.625) <= 1 ? s : null;
  });
  assert.ok(size);
  const pause = (await run('show PauseClicked')).rect;
  assert.ok(pause[0] + pause[2] <= 800 && pause[1] >= 0, `the pause button lies inside the new size: ${pause}`);
  await page.setViewport(phone);
});

test('window.sideways.run answers as the automation runner does', async () => {
  assert.deepEqual(await run('screen'), { screen: 'Level 1' });
  assert.match((await run('nonsense')).error, /.+/);
  assert.equal(await run('# a comment'), null);
});

test('the purchase is still there after a reload', async () => {
  await page.close();
  await openPage();
  assert.equal((await run('screen')).screen, 'Home_Screen');
  assert.equal(Number((await run('get cash')).value), 3000);
  assert.doesNotMatch((await run('show raceButton')).text, /Unlock/);
});

test('once loaded, the page starts again offline from its service worker', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.sideways && window.sideways.firstFrameMs, { timeout: 30000 });
  assert.equal((await run('screen')).screen, 'Home_Screen');
  assert.equal(Number((await run('get cash')).value), 3000);
  await page.setOfflineMode(false);
});

test('a damaged saved store is moved aside, as on the desktop, and the game starts afresh', async () => {
  const said = [];
  const listen = (m) => { if (/could not be read/.test(m.text())) said.push(m.text()); };
  await page.evaluate(async () => {
    FS.writeFile('/data/progress.db', 'this is no database: the bytes of a damaged save');
    for (const f of ['/data/progress.db-wal', '/data/progress.db-shm']) { try { FS.unlink(f); } catch (e) {} }
    Module.sidewaysPage.flushData();
    await window.sideways.saved();
  });
  page.on('console', listen);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.sideways && window.sideways.firstFrameMs, { timeout: 30000 });
  page.off('console', listen);
  assert.equal((await run('get cash')).absent, true, 'a fresh start');
  assert.equal(said.length, 1, 'the player is told once');
  const kept = await page.evaluate(() => FS.readdir('/data').filter((f) => f !== 'progress.db' && f.startsWith('progress.db')));
  const bytes = await page.evaluate((names) => names.map((n) => new TextDecoder().decode(FS.readFile('/data/' + n))), kept);
  assert.ok(bytes.some((b) => b.startsWith('this is no database')), `the damaged file is kept aside: ${kept}`);
});

test('a browser that refuses IndexedDB says so once, and the game plays on', async () => {
  const context = await browser.createBrowserContext();
  const refused = await context.newPage();
  await refused.setViewport(phone);
  await refused.setBypassServiceWorker(true);
  // As a private window or a blocked site does.
  await refused.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = function () { throw new DOMException('access to the database was denied', 'SecurityError'); };
  });
  const said = [];
  refused.on('console', (m) => { if (/could not be saved/.test(m.text())) said.push(m.text()); });
  await refused.goto(siteUrl, { waitUntil: 'load' });
  await refused.waitForFunction(() => window.sideways && window.sideways.firstFrameMs, { timeout: 30000 });
  const runThere = async (line) => JSON.parse(await refused.evaluate((l) => window.sideways.run(l), line) || 'null');
  await runThere('click raceButton');
  await runThere('frames 10');
  await refused.evaluate(() => window.sideways.saved());
  await runThere('frames 10');
  assert.equal(Number((await runThere('get cash')).value), 3000, 'the purchase went through for this visit');
  assert.equal(said.length, 1, `said once: ${JSON.stringify(said)}`);
  assert.match(said[0], /access to the database was denied/);
  await refused.screenshot({ path: path.join(outDir, 'no-indexeddb.png') });
  await context.close();
});

test('a site missing its data file says so in place of a blank canvas', async () => {
  const broken = await browser.newPage();
  await broken.setViewport(phone);
  // The earlier pages installed the service worker; its fetches would get past the break.
  await broken.setBypassServiceWorker(true);
  await broken.setRequestInterception(true);
  broken.on('request', (request) => {
    if (request.url().endsWith('/sideways.data')) request.respond({ status: 404, body: 'not here' });
    else request.continue();
  });
  await broken.goto(siteUrl, { waitUntil: 'load' });
  await broken.waitForFunction(() => document.getElementById('status').classList.contains('error'), { timeout: 15000 });
  const said = await broken.evaluate(() => document.getElementById('status').textContent);
  assert.match(said, /sideways\.data/, said);
  await broken.screenshot({ path: path.join(outDir, 'missing-data.png') });
  await broken.close();
});
