// What the browser tests share: finding Chromium, reading the game through the page's
// exports, waiting on the page, and the phone the page is tried on.
import {existsSync} from 'node:fs';
import {delimiter, join} from 'node:path';
import {Browser} from './cdp.mjs';

export const kPhone = {width: 412, height: 915, scale: 2};  // CSS pixels of a common phone, 2 pixels each

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export function findChromium() {
  if (process.env.SKYSTEP_CHROMIUM) return process.env.SKYSTEP_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  throw new Error('no chromium on PATH (set SKYSTEP_CHROMIUM)');
}

export async function until(what, test, seconds, everyMs = 100) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(everyMs);
  }
}

// The page's view of the game, through the exports the page offers scripts.
export const snapshot = (b) => b.evaluate(`JSON.parse(Module.ccall('skystep_web_snapshot', 'string', [], []))`);
export const object = (snap, path) => snap.objects.find((o) => o.path === path);
export const active = (snap, path) => Boolean(object(snap, path)?.activeInHierarchy);
export const text = (snap, path) => object(snap, path)?.components.find((c) => 'text' in c)?.text;
// Bit 1: a run is in play; bit 2: the main menu is up.
export const pageState = (b) => b.evaluate(`window.Module && Module.calledRun ? Module._skystep_web_state() : 0`);

export async function menuShown(b, seconds = 60) {
  return until('the main menu', async () => {
    const ready = await b.evaluate(`typeof Module !== 'undefined' && Module.calledRun === true`);
    if (!ready) return null;
    const snap = await snapshot(b);
    return snap.scene === 1 && active(snap, 'Canvas/StartScreen/PlayButton') ? snap : null;
  }, seconds);
}

// Milliseconds from the navigation's start to the first moment the main menu's play button
// is on screen, read on the page's own clock; polled often, so it overstates by a few
// milliseconds at most.
export async function timeToMenu(b, seconds = 90) {
  return until('the main menu', () => b.evaluate(`window.Module && Module.calledRun &&
      Module.ccall('skystep_web_screen_rect', 'string', ['string'], ['Canvas/StartScreen/PlayButton']) !== 'null'
      ? performance.now() : 0`), seconds, 20);
}

// DevTools throttling of a link: bits per second down, milliseconds of latency.
export function link(bitsPerSecond, latencyMs) {
  return {offline: false, latency: latencyMs, downloadThroughput: bitsPerSecond / 8, uploadThroughput: bitsPerSecond / 8};
}
export const kSlowLink = link(1.6e6, 150);
export const kFastLink = link(9e6, 60);

// A fresh headless Chromium on the phone, with the DevTools domains the tests read.
export async function openPage(extra = {}) {
  const b = await Browser.launch({executable: findChromium(), ...kPhone, ...extra});
  await b.send('Runtime.enable');
  await b.send('Log.enable');
  await b.send('Page.enable');
  await b.send('Network.enable');
  await b.send('Browser.grantPermissions', {permissions: ['wakeLockScreen']}).catch(() => {});
  return b;
}

// Cold cache, a fresh profile each time, DevTools throttling of the link.
export async function measureTimeToMenu(url, conditions) {
  const b = await openPage();
  try {
    await b.send('Network.setCacheDisabled', {cacheDisabled: true});
    await b.send('Network.emulateNetworkConditions', conditions);
    await b.send('Page.navigate', {url});
    return await timeToMenu(b);
  } finally {
    await b.close();
  }
}

// Mean fps and p95 frame time of a bot run, counted by the page while a run is in play.
export async function measureFrames(url, cpuRate, seconds = 12) {
  const b = await openPage();
  try {
    if (cpuRate > 1) await b.send('Emulation.setCPUThrottlingRate', {rate: cpuRate});
    await b.send('Page.navigate', {url: `${url}?autoplay&seed=1`});
    await until('the bot to start a run', async () => ((await pageState(b)) & 1) !== 0, 90);
    await sleep(2000);  // past the run's first frames
    await b.evaluate('skystepFrameReset()');
    await sleep(seconds * 1000);
    return await b.evaluate('skystepFrameReport()');
  } finally {
    await b.close();
  }
}
