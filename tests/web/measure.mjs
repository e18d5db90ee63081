// The browser build's figures, for the notes of a change (not a test: nothing is asserted):
//   node tests/web/measure.mjs SITE_DIR [RUNS]
// The bytes each file of the site takes gzipped, the time to the menu on the two throttled
// links (cold cache, a fresh profile per run; the median and the range of RUNS, default 5),
// and, where the page counts its frames (?autoplay), a bot run's mean fps and p95 frame time
// on the phone viewport with and without 4x CPU throttling.
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {SiteServer} from './site_server.mjs';
import {kFastLink, kSlowLink, measureFrames, measureTimeToMenu} from './page.mjs';

const [site, runsText = '5'] = process.argv.slice(2);
if (!site) {
  console.error('usage: node tests/web/measure.mjs SITE_DIR [RUNS]');
  process.exit(2);
}
const runs = Number(runsText);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// What a visit downloads: the files the service worker keeps and the worker itself (the
// launcher's icons are fetched only when the game is installed); a site without a worker,
// everything.
let kept = null;
try {
  const worker = readFileSync(join(site, 'sw.js'), 'utf8');
  kept = new Set([...Object.keys(JSON.parse(/const FILES = (\{[^}]*\})/.exec(worker)[1])), 'sw.js']);
} catch { /* no worker */ }
let total = 0, visit = 0;
for (const name of readdirSync(site).sort()) {
  const path = join(site, name);
  if (/\.(gz|br)$/.test(name) || !statSync(path).isFile()) continue;
  const gz = gzipSync(readFileSync(path), {level: 9}).length;
  total += gz;
  if (!kept || kept.has(name)) visit += gz;
  console.log(`${name}: ${statSync(path).size} bytes, ${gz} gzipped${kept && !kept.has(name) ? ' (installing only)' : ''}`);
}
console.log(`a visit downloads ${visit} bytes gzipped; all files ${total}`);

const server = await SiteServer.start(site);
try {
  for (const [name, conditions] of [['1.6 Mbit/s, 150 ms', kSlowLink], ['9 Mbit/s, 60 ms', kFastLink]]) {
    const times = [];
    for (let i = 0; i < runs; ++i) times.push(await measureTimeToMenu(server.url, conditions));
    console.log(`time to menu, ${name}: median ${(median(times) / 1000).toFixed(2)} s ` +
                `(${times.map((t) => (t / 1000).toFixed(2)).join(', ')})`);
  }
  for (const rate of [1, 4]) {
    try {
      const r = await measureFrames(server.url, rate, 20);
      console.log(`bot run, phone viewport, CPU ${rate}x: mean ${r.meanFps.toFixed(1)} fps, p95 ${r.p95Ms.toFixed(1)} ms, ` +
                  `${r.frames} frames, scene at ${(r.sceneScale * 100).toFixed(0)} %`);
    } catch (e) {
      console.log(`bot run, CPU ${rate}x: not measured (${e.message})`);
    }
  }
} finally {
  await server.stop();
}
process.exit(0);
