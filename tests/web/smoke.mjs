// The browser build's smoke test: node tests/web/smoke.mjs BUILD_DIR [SCREENSHOT_DIR]
// In headless Chromium on a phone-sized touch screen: the page loads with no console error,
// the menu shows (not blank, the play button's colour present), a tap on PLAY starts the
// run and the sound, a one-finger drag steers the ball, the run ends on the game-over
// screen, whose restart button answers the mouse, the back gesture opens the quit popup, and
// after a reload the best score is still there.
// Exits 0 when every check passed; the first failing check ends the test with its reason.
import {existsSync} from 'node:fs';
import {writeFile, mkdir} from 'node:fs/promises';
import {delimiter, join} from 'node:path';
import {Browser} from './cdp.mjs';
import {serve} from '../../platform/web/serve.mjs';

const [buildDir = 'build-web', shotDir] = process.argv.slice(2);
const kWidth = 412, kHeight = 915, kScale = 2;  // CSS pixels of a common phone, 2 pixels each
const kAccent = [255, 94, 125];                 // the play button's colour

const started = Date.now();
const step = (what) => console.log(`web smoke: ${((Date.now() - started) / 1000).toFixed(1)} s: ${what}`);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A page whose main thread is stuck answers no DevTools call at all, so no wait below would
// end: the whole test gives up after this long instead of hanging the suite.
const kWholeTestSeconds = 240;
setTimeout(() => {
  console.error(`web smoke: FAILED: no end after ${kWholeTestSeconds} s (the page stopped answering)`);
  process.exit(1);
}, kWholeTestSeconds * 1000).unref();
function check(ok, what) {
  if (!ok) throw new Error(what);
}

function findChromium() {
  if (process.env.SKYSTEP_CHROMIUM) return process.env.SKYSTEP_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  throw new Error('no chromium on PATH (set SKYSTEP_CHROMIUM)');
}

// The page's view of the game, through the exports the page offers scripts.
const snapshot = (b) => b.evaluate(`JSON.parse(Module.ccall('skystep_web_snapshot', 'string', [], []))`);
const rect = (b, path) =>
  b.evaluate(`JSON.parse(Module.ccall('skystep_web_screen_rect', 'string', ['string'], [${JSON.stringify(path)}]))`);
const object = (snap, path) => snap.objects.find((o) => o.path === path);
const active = (snap, path) => Boolean(object(snap, path)?.activeInHierarchy);
const text = (snap, path) => object(snap, path)?.components.find((c) => 'text' in c)?.text;

async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(100);
  }
}

// Page coordinates of a UI object's centre.
async function centre(b, path) {
  const r = await rect(b, path);
  check(r, `${path} is not on screen`);
  const origin = await b.evaluate(`(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top]; })()`);
  return {x: origin[0] + r[0] + r[2] / 2, y: origin[1] + r[1] + r[3] / 2};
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

async function drag(b, from, to, moves) {
  await b.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [from]});
  for (let i = 1; i <= moves; ++i) {
    const t = i / moves;
    await sleep(16);
    await b.send('Input.dispatchTouchEvent',
                 {type: 'touchMove', touchPoints: [{x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t}]});
  }
  await sleep(16);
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

async function menuShown(b) {
  return until('the main menu', async () => {
    const ready = await b.evaluate(`typeof Module !== 'undefined' && Module.calledRun === true`);
    if (!ready) return null;
    const snap = await snapshot(b);
    return snap.scene === 1 && active(snap, 'Canvas/StartScreen/PlayButton') ? snap : null;
  }, 60);
}

async function main() {
  if (shotDir) await mkdir(shotDir, {recursive: true});
  const server = await serve(buildDir, 0);
  const url = `http://localhost:${server.address().port}/`;
  const b = await Browser.launch({executable: findChromium(), width: kWidth, height: kHeight, scale: kScale});
  const errors = [];
  b.on((method, params) => {
    if (method === 'Runtime.consoleAPICalled' && (params.type === 'error' || params.type === 'assert'))
      errors.push(params.args.map((a) => a.value ?? a.description).join(' '));
    if (method === 'Runtime.exceptionThrown') errors.push(params.exceptionDetails.exception?.description ?? params.exceptionDetails.text);
    if (method === 'Log.entryAdded' && params.entry.level === 'error') errors.push(`${params.entry.text} ${params.entry.url ?? ''}`);
  });
  try {
    await b.send('Runtime.enable');
    await b.send('Log.enable');
    await b.send('Page.enable');
    await b.send('Page.navigate', {url});
    let snap = await menuShown(b);
    step('the menu is up');
    check(await b.evaluate(`!!document.getElementById('canvas').getContext('webgl2')`), 'no WebGL 2 context on the canvas');
    await sleep(1500);  // the menu's entrance tweens
    const menu = await screenshot(b, 'web-menu.png');
    step(`menu screenshot: ${menu.colours} colours, ${(menu.accent * 100).toFixed(1)} % in the play button's colour`);
    check(menu.colours > 50, 'the menu screenshot is blank');
    check(menu.accent > 0.01, "the play button's colour is not on the menu screenshot");

    check(!(await b.evaluate('Boolean(Module.skystepAudio)')), 'sound started before the first tap');
    await tap(b, await centre(b, 'Canvas/StartScreen/PlayButton'));
    snap = await until('the run to start', async () => {
      const s = await snapshot(b);
      return !active(s, 'Canvas/StartScreen') && object(s, 'Ball') ? s : null;
    }, 10);
    step('a tap on PLAY started the run');
    await until('the sound to start with the first tap',
                () => b.evaluate(`Module.skystepAudio?.state === 'running' && Module.skystepAudio.currentTime > 0`), 5);
    await sleep(1200);  // a few bounces in
    await screenshot(b, 'web-run.png');

    snap = await snapshot(b);
    const x0 = object(snap, 'Ball').position[0];
    await drag(b, {x: kWidth * 0.5, y: kHeight * 0.7}, {x: kWidth * 0.6, y: kHeight * 0.7}, 12);
    snap = await snapshot(b);
    const x1 = object(snap, 'Ball').position[0];
    step(`a drag to the right moved the ball from x ${x0.toFixed(2)} to ${x1.toFixed(2)}`);
    check(x1 > x0 + 0.2, 'a one-finger drag did not steer the ball');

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
    let best = snap.settings.HighScore;
    step(`the run ended on the game-over screen; best score ${best}`);
    check(Number.isInteger(best) && best > 0, `no best score stored after the run (${best})`);
    await sleep(1000);  // the game-over screen's entrance
    await click(b, await centre(b, 'Canvas/GameOver/Restart'));
    await until('the menu after RESTART', async () => {
      const s = await snapshot(b);
      return s.scene === 1 && !active(s, 'Canvas/GameOver') && active(s, 'Canvas/StartScreen/PlayButton') ? s : null;
    }, 10);
    step('a mouse click on RESTART brought the menu back');

    // The daily climb: the page's clock gives the day; the run starts at once on DAILY.
    const today = new Date().toISOString().slice(0, 10);
    await tap(b, await centre(b, 'Canvas/StartScreen/DailyButton'));
    await until('the daily run to start', async () => {
      const s = await snapshot(b);
      return s.scene === 1 && active(s, 'Canvas/GamePlay') && !active(s, 'Canvas/StartScreen') ? s : null;
    }, 10);
    await sleep(1500);  // a few landings first
    await drag(b, {x: kWidth * 0.5, y: kHeight * 0.7}, {x: kWidth * 0.98, y: kHeight * 0.7}, 30);
    snap = await until('the daily game-over screen', async () => {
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
    best = snap.settings.HighScore;
    await sleep(1000);
    await click(b, await centre(b, 'Canvas/GameOver/Restart'));
    snap = await until('the menu after the daily run', async () => {
      const s = await snapshot(b);
      return s.scene === 1 && active(s, 'Canvas/StartScreen/PlayButton') ? s : null;
    }, 10);
    check(text(snap, 'Canvas/StartScreen/DailyButton/Caption') === `DAILY \u00b7 ${daily}`,
          `the DAILY button reads "${text(snap, 'Canvas/StartScreen/DailyButton/Caption')}"`);
    step('the menu shows the day\'s best on DAILY');

    await b.send('Page.reload');
    snap = await menuShown(b);
    step(`reloaded: the menu shows best ${text(snap, 'Canvas/StartScreen/BestCard/Best')}`);
    check(snap.settings.HighScore === best, `the stored best score is ${snap.settings.HighScore} after a reload, not ${best}`);
    check(text(snap, 'Canvas/StartScreen/BestCard/Best') === String(best), 'the menu does not show the best score after a reload');

    await b.evaluate('history.back()');
    await until('the quit popup after the back gesture', async () => active(await snapshot(b), 'Canvas/QuitPopup'), 5);
    step('the back gesture opened the quit popup');

    check(errors.length === 0, `console errors:\n  ${errors.join('\n  ')}`);
    step('passed');
  } finally {
    await b.close();
    server.close();
  }
}

main().then(() => process.exit(0), (e) => {
  console.error(`web smoke: FAILED: ${e.message}`);
  process.exit(1);
});
