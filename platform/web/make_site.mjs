// Makes the site to publish from a browser build: node make_site.mjs BUILD_DIR SITE_DIR
// SITE_DIR is emptied and gets exactly the page's files, the manifest and icons, the service
// worker (sw.js) carrying the build's version and the hash of every file it keeps offline
// (all but the launcher's icons), and .gz and .br copies
// beside each file large enough to gain from them (the server sends those as they are).
import {createHash} from 'node:crypto';
import {mkdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const kCompressFrom = 1024;  // bytes; a smaller file fits in a packet either way

// Where each published file comes from; the service worker is made, not copied.
export function siteSources(buildDir) {
  return {
    'index.html': join(here, 'index.html'),
    'skystep.js': join(buildDir, 'skystep.js'),
    'skystep.wasm': join(buildDir, 'skystep.wasm'),
    'skystep.data': join(buildDir, 'skystep.data'),
    'manifest.webmanifest': join(here, 'manifest.webmanifest'),
    'icon-192.png': join(buildDir, 'icons', 'icon-192.png'),
    'icon-512.png': join(buildDir, 'icons', 'icon-512.png'),
    'icon-maskable.png': join(buildDir, 'icons', 'icon-maskable.png'),
    'apple-touch-icon.png': join(buildDir, 'icons', 'apple-touch-icon.png'),
  };
}

// Only the launcher reads these, once, when the game is installed: the offline copy leaves
// them out, and so the first visit does not download them.
const kInstallOnly = new Set(['icon-512.png', 'icon-maskable.png', 'apple-touch-icon.png']);

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

function writeCompressed(path, bytes) {
  if (bytes.length < kCompressFrom) return;
  writeFileSync(`${path}.gz`, gzipSync(bytes, {level: 9}));
  writeFileSync(`${path}.br`, brotliCompressSync(bytes, {
    params: {[constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length},
  }));
}

// Copies sources (name -> file) into siteDir and returns the build's version.
export function makeSite(sources, siteDir) {
  rmSync(siteDir, {recursive: true, force: true});
  mkdirSync(siteDir, {recursive: true});
  const hashes = {};
  const sizes = {};
  for (const from of Object.entries(sources)) sizes[from[0]] = statSync(from[1]).size;
  for (const [name, from] of Object.entries(sources)) {
    let bytes = readFileSync(from);
    if (name === 'index.html') {
      bytes = Buffer.from(bytes.toString('utf8').replace('/*SKYSTEP_SIZES*/{}', JSON.stringify(
          {'skystep.wasm': sizes['skystep.wasm'], 'skystep.data': sizes['skystep.data']})));
    }
    if (!kInstallOnly.has(name)) hashes[name] = sha256(bytes);
    writeFileSync(join(siteDir, name), bytes);
    if (!name.endsWith('.png')) writeCompressed(join(siteDir, name), bytes);  // PNG is compressed already
  }
  const version = sha256(Object.entries(hashes).sort().map(([n, h]) => `${n} ${h}\n`).join('')).slice(0, 16);
  const worker = readFileSync(join(here, 'service_worker.js'), 'utf8')
      .replace('SKYSTEP_VERSION', JSON.stringify(version))
      .replace('SKYSTEP_FILES', JSON.stringify(hashes, null, 2));
  writeFileSync(join(siteDir, 'sw.js'), worker);
  writeCompressed(join(siteDir, 'sw.js'), Buffer.from(worker));
  return version;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [buildDir, siteDir] = process.argv.slice(2);
  if (!buildDir || !siteDir) {
    console.error('usage: node make_site.mjs BUILD_DIR SITE_DIR');
    process.exit(2);
  }
  for (const from of Object.values(siteSources(buildDir))) statSync(from);  // a missing input fails here, by name
  console.log(`site: version ${makeSite(siteSources(buildDir), siteDir)} in ${siteDir}`);
}
