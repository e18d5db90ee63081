// Pictures of the installed game for the docs (not a test):
//   node tests/web/app_screenshots.mjs SITE_DIR OUT_DIR
// Installs the site as an app in headless Chromium on the phone, launches it in its own
// window, and captures that window's menu and a run (installed-app-*.png), then the app
// reopened with the network cut (offline-reload-*.png).
import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {SiteServer} from './site_server.mjs';
import {menuShown, openPage, pageState, sleep, until} from './page.mjs';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node tests/web/app_screenshots.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
mkdirSync(out, {recursive: true});

async function shoot(b, name) {
  const {data} = await b.send('Page.captureScreenshot', {format: 'png'});
  writeFileSync(join(out, name), Buffer.from(data, 'base64'));
  console.log(`app screenshots: ${join(out, name)}`);
}

async function launched(b, manifestId, url) {
  const before = b.targetId;
  await b.send('PWA.launch', {manifestId, url});
  // The app's window is the page at the site that is not the tab it was installed from.
  const app = await until('the app window', async () => {
    const {targetInfos} = await b.send('Target.getTargets');
    return targetInfos.find((t) => t.type === 'page' && t.url.startsWith(url) && t.targetId !== before);
  }, 20);
  await b.attach(app.targetId);
  for (const domain of ['Runtime', 'Page', 'Network']) await b.send(`${domain}.enable`);
  await b.send('Emulation.setDeviceMetricsOverride', {width: 412, height: 915, deviceScaleFactor: 2, mobile: true});
  await b.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
}

const server = await SiteServer.start(site);
const b = await openPage();
try {
  await b.send('Page.navigate', {url: server.url});
  await menuShown(b);
  console.log('app screenshots: the site is up in the browser');
  await until('the offline copy', () => b.evaluate(`navigator.serviceWorker.ready.then((r) => r.active?.state === 'activated')`), 30);
  const manifestId = server.url;  // the manifest's id "./" resolves to the site's root
  await b.send('PWA.install', {manifestId});
  await b.send('PWA.changeAppUserSettings', {manifestId, displayMode: 'standalone'}).catch((e) => console.log(`app screenshots: ${e.message}`));
  console.log('app screenshots: installed');
  await launched(b, manifestId, server.url);
  await menuShown(b);
  const mode = await b.evaluate(`['fullscreen', 'standalone', 'minimal-ui', 'browser'].find((m) => matchMedia('(display-mode: ' + m + ')').matches)`);
  console.log(`app screenshots: the installed app runs in display mode ${mode}`);
  await sleep(1800);
  await shoot(b, 'installed-app-menu.png');

  await b.send('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await b.send('Page.reload');
  await menuShown(b);
  await sleep(1800);
  await shoot(b, 'offline-reload-menu.png');
  const play = await b.evaluate(`JSON.parse(Module.ccall('skystep_web_screen_rect', 'string', ['string'], ['Canvas/StartScreen/PlayButton']))`);
  const at = {x: play[0] + play[2] / 2, y: play[1] + play[3] / 2};
  await b.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at]});
  await sleep(50);
  await b.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await until('an offline run', async () => ((await pageState(b)) & 1) !== 0, 10);
  await sleep(1500);
  await shoot(b, 'offline-reload-run.png');
} finally {
  await b.close();
  await server.stop();
}
process.exit(0);
