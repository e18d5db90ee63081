// The browser build's smoke test: node tests/web/smoke.mjs BUILD_DIR [SCREENSHOT_DIR]
// The site in BUILD_DIR/site, served as scripts/web.sh serves it, in headless Chromium on a
// phone-sized touch screen:
// - the server sends the precompressed copies; the page loads with no console error; the manifest is linked and says what an installed
//   app needs, its icons are there at their sizes, and Chromium finds the page installable;
// - the menu shows (not blank, the play button's colour present), a tap on PLAY starts the
//   run and the sound, the screen is kept awake while it runs, a one-finger drag steers the
//   ball, the run ends on the game-over screen (the screen may sleep again), whose restart
//   button answers the mouse;
// - the service worker is active after that first visit, and a reload with the network cut
//   plays (the best score still there); the back gesture opens the quit popup;
// - a new build published on the same site replaces the old copy at the next launch: one
//   version's files only, the old cache gone, the progress kept;
// - reported, not asserted (machines differ): the time to the menu on two throttled links
//   (cold cache) and the frame rate of a bot run on the phone, with and without 4x CPU
//   throttling.
// Exits 0 when every check passed; the first failing check ends the test with its reason.
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {writeFile, mkdir} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {SiteServer} from './site_server.mjs';
import {active, kFastLink, kPhone, kSlowLink, measureFrames, measureTimeToMenu, menuShown, object, openPage, pageState,
        sleep, snapshot, text, until} from './page.mjs';
import {makeSite, siteSources} from '../../platform/web/make_site.mjs';

const [buildDir = 'build-web', shotDir] = process.argv.slice(2);
const {width: kWidth, height: kHeight, scale: kScale} = kPhone;
const kAccent = [255, 94, 125];  // the play button's colour

const started = Date.now();
const step = (what) => console.log(`web smoke: ${((Date.now() - started) / 1000).toFixed(1)} s: ${what}`);

// A page whose main thread is stuck answers no DevTools call at all, so no wait below would
// end: the whole test gives up after this long instead of hanging the suite.
const kWholeTestSeconds = 420;
setTimeout(() => {
  console.error(`web smoke: FAILED: no end after ${kWholeTestSeconds} s (the page stopped answering)`);
  process.exit(1);
}, kWholeTestSeconds * 1000).unref();
function check(ok, what) {
  if (!ok) throw new Error(what);
}

const rect = (b, path) =>
  b.evaluate(`JSON.parse(Module.ccall('skystep_web_screen_rect', 'string', ['string'], [${JSON.stringify(path)}]))`);

// Page coordinates of a UI object's centre.
async function centre(b, path) {
  const r = await rect(b, path);
  check(r, `${path} is not on screen`);
  const origin = await b.evaluate(`(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top]; })()`);
  return {x: origin[0] + r[0] + r[2] / 2, y: origin[1] + r[1] + r[3] / 2};
}

// Where a button comes to rest: a screen that has just come back slides its buttons in, and
// a finger put where a button is passing lands where it has already left.
async function restingCentre(b, path) {
  let last = await centre(b, path);
  return until(`${path} to come to rest`, async () => {
    await sleep(100);
    const now = await centre(b, path);
    const still = Math.abs(now.x - last.x) < 0.5 && Math.abs(now.y - last.y) < 0.5;
    last = now;
    return still ? now : null;
  }, 5);
}

async function tap(b, p) {
  await b.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [p]});
  await sleep(50);
  await b.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

async function click(b, p) {
  const mouse = {x: p.x, y: p.y, button: 'left', clickCount: 1};
  await b.send('Input.dispatchMouseEvent', {type: 'mouseMoved', x: p.x, y: p.y});
  await b.send('Input.dispatchMouseEvent', {type: 'mousePressed', ...mouse});
  await sleep(50);
  await b.send('Input.dispatchMouseEvent', {type: 'mouseReleased', ...mouse});
}

// A finger moves a step a frame, as on a phone: on a machine busy enough to draw a few
// frames a second, a drag timed by the clock alone would begin and end within one frame.
const nextFrame = (b) => b.evaluate('new Promise((done) => requestAnimationFrame(() => done(true)))');

async function drag(b, from, to, moves) {
  await b.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [from]});
  await nextFrame(b);
  for (let i = 1; i <= moves; ++i) {
    const t = i / moves;
    await sleep(16);
    await b.send('Input.dispatchTouchEvent',
                 {type: 'touchMove', touchPoints: [{x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t}]});
    await nextFrame(b);
  }
  await sleep(16);
  await nextFrame(b);
  await b.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

// The screenshot's share of pixels near the play button's colour and its number of
// distinct colours (a blank or failed canvas has one or two).
async function screenshot(b, name) {
  const {data} = await b.send('Page.captureScreenshot', {format: 'png'});
  if (shotDir) await writeFile(join(shotDir, name), Buffer.from(data, 'base64'));
  return b.evaluate(`(async () => {
    const image = new Image();
    image.src = 'data:image/png;base64,${data}';
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const px = g.getImageData(0, 0, image.width, image.height).data;
    const want = ${JSON.stringify(kAccent)};
    const colours = new Set();
    let accent = 0;
    for (let i = 0; i < px.length; i += 4) {
      if (Math.abs(px[i] - want[0]) <= 12 && Math.abs(px[i + 1] - want[1]) <= 12 && Math.abs(px[i + 2] - want[2]) <= 12) ++accent;
      colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
    }
    return {accent: accent / (image.width * image.height), colours: colours.size};
  })()`);
}


// The manifest as the page links it, each of its icons decoded, and Chromium's own verdict.
async function checkInstallable(b) {
  const found = await b.evaluate(`(async () => {
    const link = document.querySelector('link[rel=manifest]');
    if (!link) return {error: 'no manifest link'};
    const manifest = await (await fetch(link.href)).json();
    const size = async (href) => {
      const image = new Image();
      image.src = new URL(href, link.href).href;
      await image.decode();
      return [image.naturalWidth, image.naturalHeight];
    };
    const icons = [];
    for (const icon of manifest.icons || []) icons.push({...icon, natural: await size(icon.src)});
    const touch = document.querySelector('link[rel=apple-touch-icon]');
    return {manifest, icons, touch: touch ? await size(touch.href) : null};
  })()`);
  check(!found.error, found.error);
  const m = found.manifest;
  check(m.name === 'Skystep' && m.short_name, `the manifest names the app ${m.name} / ${m.short_name}`);
  check(['standalone', 'fullscreen'].includes(m.display), `display ${m.display}`);
  check(m.orientation === 'portrait', `orientation ${m.orientation}`);
  check(m.start_url && m.scope, 'no start_url or scope');
  check(/^#[0-9a-f]{6}$/i.test(m.theme_color) && /^#[0-9a-f]{6}$/i.test(m.background_color), 'no theme or background colour');
  const has = (px, purpose) => found.icons.some((i) => i.sizes === `${px}x${px}` && (i.purpose || 'any').includes(purpose) &&
                                                   i.natural[0] === px && i.natural[1] === px);
  check(has(192, 'any') && has(512, 'any') && has(512, 'maskable'), `icons: ${JSON.stringify(found.icons)}`);
  check(found.touch && found.touch[0] === 180, `apple-touch icon ${JSON.stringify(found.touch)}`);
  const {installabilityErrors} = await b.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);
}

// The service worker's state and the caches it keeps; the page's own version.
const offlineCopy = (b) => b.evaluate(`(async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  const ask = (worker) => new Promise((done) => {
    const channel = (e) => { navigator.serviceWorker.removeEventListener('message', channel); done(e.data.version); };
    navigator.serviceWorker.addEventListener('message', channel);
    worker.postMessage('skystep-version');
    setTimeout(() => done(null), 2000);
  });
  const controller = navigator.serviceWorker.controller;
  return {active: reg?.active?.state ?? null, waiting: Boolean(reg?.waiting),
          controlled: Boolean(controller), version: controller ? await ask(controller) : null,
          caches: (await caches.keys()).filter((k) => k.startsWith('skystep-'))};
})()`);

async function playOneRun(b, errors) {
  check(!(await b.evaluate('Boolean(Module.skystepAudio)')), 'sound started before the first tap');
  await tap(b, await centre(b, 'Canvas/StartScreen/PlayButton'));
  let snap = await until('the run to start', async () => {
    const s = await snapshot(b);
    return !active(s, 'Canvas/StartScreen') && object(s, 'Ball') ? s : null;
  }, 10);
  step('a tap on PLAY started the run');
  await until('the sound to start with the first tap',
              () => b.evaluate(`Module.skystepAudio?.state === 'running' && Module.skystepAudio.currentTime > 0`), 5);
  check((await pageState(b)) & 1, 'the page does not know a run is in play');
  check(!(await b.evaluate(`document.getElementById('install').classList.contains('shown')`)), 'the install button is over the run');
  await until('the screen to be kept awake during the run', () => b.evaluate('skystepWakeLock()'), 5, 20);
  step('the screen is kept awake during the run');
  // The drag comes first, while the run is surely on: the stairs are drawn at random, and
  // on a busy machine the screenshot alone lasts long enough for a run to end on an obstacle.
  snap = await snapshot(b);
  const x0 = object(snap, 'Ball').position[0];
  check(!active(snap, 'Canvas/GameOver'), 'the run ended before it could be steered');
  await drag(b, {x: kWidth * 0.5, y: kHeight * 0.7}, {x: kWidth * 0.6, y: kHeight * 0.7}, 12);
  snap = await snapshot(b);
  const x1 = object(snap, 'Ball').position[0];
  step(`a drag to the right moved the ball from x ${x0.toFixed(2)} to ${x1.toFixed(2)}`);
  check(x1 > x0 + 0.2, 'a one-finger drag did not steer the ball');
  await screenshot(b, 'web-run.png');

  // The run ends on an obstacle soon; if not, steering far out of sight ends it.
  snap = await until('the game-over screen', async () => {
    const s = await snapshot(b);
    return active(s, 'Canvas/GameOver') ? s : null;
  }, 30).catch(async () => {
    await drag(b, {x: kWidth * 0.5, y: kHeight * 0.7}, {x: kWidth * 0.98, y: kHeight * 0.7}, 30);
    return until('the game-over screen after steering away', async () => {
      const s = await snapshot(b);
      return active(s, 'Canvas/GameOver') ? s : null;
    }, 30);
  });
  const best = snap.settings.HighScore;
  step(`the run ended on the game-over screen; best score ${best}`);
  check(Number.isInteger(best) && best > 0, `no best score stored after the run (${best})`);
  await until('the screen to be let sleep after the run', async () => !(await b.evaluate('skystepWakeLock()')), 5);
  await sleep(1000);  // the game-over screen's entrance
  await click(b, await centre(b, 'Canvas/GameOver/Restart'));
  await until('the menu after RESTART', async () => {
    const s = await snapshot(b);
    return s.scene === 1 && !active(s, 'Canvas/GameOver') && active(s, 'Canvas/StartScreen/PlayButton') ? s : null;
  }, 10);
  step('a mouse click on RESTART brought the menu back');
  check(errors.length === 0, `console errors:\n  ${errors.join('\n  ')}`);
  return best;
}

// The daily climb: the page's clock gives the day, the run starts at once on DAILY, and the
// day's best, its ghost and its recording stay in the page's storage. Returns the stored best
// score after it.
async function playTheDay(b, errors) {
  const today = new Date().toISOString().slice(0, 10);
  await tap(b, await restingCentre(b, 'Canvas/StartScreen/DailyButton'));
  await until('the daily run to start', async () => {
    const s = await snapshot(b);
    return s.scene === 1 && active(s, 'Canvas/GamePlay') && !active(s, 'Canvas/StartScreen') ? s : null;
  }, 10);
  await sleep(1500);  // a few landings first
  await drag(b, {x: kWidth * 0.5, y: kHeight * 0.7}, {x: kWidth * 0.98, y: kHeight * 0.7}, 30);
  let snap = await until('the daily game-over screen', async () => {
    const s = await snapshot(b);
    return active(s, 'Canvas/GameOver') && s.settings.DailyDate ? s : null;
  }, 30);
  const daily = snap.settings.DailyBest;
  check(snap.settings.DailyDate === today, `the day's best is stored for ${snap.settings.DailyDate}, not ${today}`);
  check(Number.isInteger(daily) && daily > 0, `no day's best stored after the daily run (${daily})`);
  const kept = await b.evaluate(`JSON.stringify(['daily-ghost.bin', 'daily-best.rec'].map((n) => (localStorage.getItem('skystep-files/' + n) ?? '').length))`);
  const [ghostChars, recChars] = JSON.parse(kept);
  step(`the daily run ended at ${daily}; the page keeps its ghost (${ghostChars} characters) and recording (${recChars} characters)`);
  check(ghostChars > 0 && recChars > 0, 'the daily ghost or recording is not in the page\'s storage');
  const best = snap.settings.HighScore;
  await sleep(1000);
  await click(b, await centre(b, 'Canvas/GameOver/Restart'));
  snap = await until('the menu after the daily run', async () => {
    const s = await snapshot(b);
    return s.scene === 1 && active(s, 'Canvas/StartScreen/PlayButton') ? s : null;
  }, 10);
  check(text(snap, 'Canvas/StartScreen/DailyButton/Caption') === `DAILY \u00b7 ${daily}`,
        `the DAILY button reads "${text(snap, 'Canvas/StartScreen/DailyButton/Caption')}"`);
  step('the menu shows the day\'s best on DAILY');
  check(errors.length === 0, `console errors:\n  ${errors.join('\n  ')}`);
  return best;
}

function listenForErrors(b) {
  const errors = [];
  b.on((method, params) => {
    if (method === 'Runtime.consoleAPICalled' && (params.type === 'error' || params.type === 'assert'))
      errors.push(params.args.map((a) => a.value ?? a.description).join(' '));
    if (method === 'Runtime.exceptionThrown') errors.push(params.exceptionDetails.exception?.description ?? params.exceptionDetails.text);
    // A reload with the network cut logs the refused update check of the service worker.
    if (method === 'Log.entryAdded' && params.entry.level === 'error' && !b.offline) errors.push(`${params.entry.text} ${params.entry.url ?? ''}`);
  });
  return errors;
}

// A second build of the same game: the page differs by one comment, so every hash does.
function secondBuild(tmp) {
  const sources = siteSources(buildDir);
  const page = join(tmp, 'index.html');
  writeFileSync(page, readFileSync(sources['index.html'], 'utf8').replace('</html>', '<!-- the second build -->\n</html>'));
  const site = join(tmp, 'site');
  const version = makeSite({...sources, 'index.html': page}, site);
  return {site, version};
}

async function installAndOffline(server) {
  const b = await openPage();
  const errors = listenForErrors(b);
  try {
    await b.send('Page.navigate', {url: server.url});
    await menuShown(b);
    step('the menu is up');
    check(await b.evaluate(`!!document.getElementById('canvas').getContext('webgl2')`), 'no WebGL 2 context on the canvas');
    await sleep(1500);  // the menu's entrance tweens
    const menu = await screenshot(b, 'web-menu.png');
    step(`menu screenshot: ${menu.colours} colours, ${(menu.accent * 100).toFixed(1)} % in the play button's colour`);
    check(menu.colours > 50, 'the menu screenshot is blank');
    check(menu.accent > 0.01, "the play button's colour is not on the menu screenshot");
    check((await pageState(b)) === 2, 'the page does not know the menu is up');

    await playOneRun(b, errors);
    const best = await playTheDay(b, errors);

    const first = await until('the service worker to be active', async () => {
      const c = await offlineCopy(b);
      return c.active === 'activated' && c.controlled && c.version ? c : null;
    }, 30);
    check(first.caches.length === 1 && first.caches[0] === `skystep-${first.version}`, `caches ${first.caches}`);
    step(`the service worker is active, version ${first.version}`);
    await checkInstallable(b);
    step('the manifest and its icons are there; Chromium finds the page installable');

    b.offline = true;
    await b.send('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    await b.send('Page.reload');
    let snap = await menuShown(b);
    step(`reloaded offline: the menu shows best ${text(snap, 'Canvas/StartScreen/BestCard/Best')}`);
    check(snap.settings.HighScore === best, `the stored best score is ${snap.settings.HighScore} after a reload, not ${best}`);
    check(text(snap, 'Canvas/StartScreen/BestCard/Best') === String(best), 'the menu does not show the best score after a reload');
    await sleep(1500);
    await screenshot(b, 'web-offline-menu.png');
    await tap(b, await centre(b, 'Canvas/StartScreen/PlayButton'));
    await until('an offline run to start', async () => {
      const s = await snapshot(b);
      return !active(s, 'Canvas/StartScreen') && object(s, 'Ball') ? s : null;
    }, 10);
    await sleep(1000);
    await screenshot(b, 'web-offline-run.png');
    step('offline, a tap on PLAY started a run');
    await b.send('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    b.offline = false;

    await b.send('Page.reload');
    await menuShown(b);
    await b.evaluate('history.back()');
    await until('the quit popup after the back gesture', async () => active(await snapshot(b), 'Canvas/QuitPopup'), 5);
    step('the back gesture opened the quit popup');

    // The next build is published: the visit after it fetches it in the background, the
    // launch after that plays it.
    const tmp = mkdtempSync(join(tmpdir(), 'skystep-second-build-'));
    try {
      const second = secondBuild(tmp);
      await server.serve(second.site);
      await b.send('Page.reload');
      await menuShown(b);
      const waiting = await until('the new version to arrive and wait', async () => {
        const c = await offlineCopy(b);
        return c.waiting ? c : null;
      }, 30);
      check(waiting.version === first.version, `the running page switched to ${waiting.version} under the player`);
      await b.send('Page.reload');
      snap = await menuShown(b);
      const now = await until('the new version to take over', async () => {
        const c = await offlineCopy(b);
        return c.version === second.version ? c : null;
      }, 30);
      check(await b.evaluate(`document.documentElement.innerHTML.includes('the second build')`), 'the page is not the new build');
      check(now.caches.length === 1 && now.caches[0] === `skystep-${second.version}`, `caches after the update: ${now.caches}`);
      check(snap.settings.HighScore === best, `the best score is ${snap.settings.HighScore} after the update, not ${best}`);
      step(`the next launch took the new build ${second.version}; the old copy is gone, the best score kept`);
    } finally {
      rmSync(tmp, {recursive: true, force: true});
    }
    check(errors.length === 0, `console errors:\n  ${errors.join('\n  ')}`);
  } finally {
    await b.close();
  }
}

// The server sends the site's precompressed copies, as they are, to a client that takes them.
async function checkEncodings(server) {
  for (const file of ['skystep.wasm', 'skystep.js', 'index.html'])
    for (const encoding of ['br', 'gzip']) {
      const r = await fetch(`${server.url}${file}`, {headers: {'accept-encoding': encoding}});
      check(r.ok && r.headers.get('content-encoding') === encoding,
            `${file} asked for as ${encoding} came as ${r.headers.get('content-encoding')} (HTTP ${r.status})`);
      await r.arrayBuffer();
    }
  step('the server sends the precompressed copies (br and gzip)');
}

async function main() {
  if (shotDir) await mkdir(shotDir, {recursive: true});
  const site = join(buildDir, 'site');
  const server = await SiteServer.start(site);
  try {
    await checkEncodings(server);
    await installAndOffline(server);
    await server.serve(site);
    for (const [name, conditions] of [['1.6 Mbit/s, 150 ms', kSlowLink], ['9 Mbit/s, 60 ms', kFastLink]]) {
      const ms = await measureTimeToMenu(server.url, conditions);
      check(ms > 0, `no menu on the ${name} link`);
      step(`time to menu on a ${name} link, cold cache: ${(ms / 1000).toFixed(2)} s`);
    }
    for (const rate of [1, 4]) {
      const r = await measureFrames(server.url, rate);
      check(r.frames > 0, 'no frames counted over the bot run');
      step(`bot run on the phone viewport${rate > 1 ? `, CPU ${rate}x slower` : ''}: mean ${r.meanFps.toFixed(1)} fps, ` +
           `p95 ${r.p95Ms.toFixed(1)} ms over ${r.frames} frames, scene drawn at ${(r.sceneScale * 100).toFixed(0)} %`);
    }
    step('passed');
  } finally {
    await server.stop();
  }
}

main().then(() => process.exit(0), (e) => {
  console.error(`web smoke: FAILED: ${e.message}`);
  process.exit(1);
});
