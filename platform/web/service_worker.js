// The installed game's offline copy. make_site.mjs writes the build's version (a hash of
// every file's content) and each file's own hash in place of the two names below. A version
// lives in a cache of its own name and is served only from there: a page is always made of
// one version's files. A new version is fetched in the background and waits; the page lets
// it take over at the next launch, before the game loads (index.html). The player's progress
// is in the page's own storage, which no cache operation here reaches.
const VERSION = SKYSTEP_VERSION;
const FILES = SKYSTEP_FILES;  // path within the site -> SHA-256 of its bytes, hex
const CACHE = `skystep-${VERSION}`;
const PREFIX = 'skystep-';

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

// Every file fetched past the HTTP cache and checked against its hash: a server half-way
// through publishing the next build fails the install (retried at the next visit) instead of
// leaving a mixed copy.
async function fetchVerified(cache, path) {
  const response = await fetch(new Request(path, {cache: 'no-store'}));
  if (!response.ok) throw new Error(`${path}: HTTP ${response.status}`);
  const bytes = await response.clone().arrayBuffer();
  const got = hex(await crypto.subtle.digest('SHA-256', bytes));
  if (got !== FILES[path]) throw new Error(`${path} is not the file of version ${VERSION}`);
  await cache.put(path, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    await caches.delete(CACHE);  // a copy left by an install that failed half-way
    const cache = await caches.open(CACHE);
    await Promise.all(Object.keys(FILES).map((path) => fetchVerified(cache, path)));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'skystep-take-over') self.skipWaiting();
  if (event.data === 'skystep-version' && event.source) event.source.postMessage({version: VERSION});
});

// The site's files (and the site's root, which is index.html) from this version's cache;
// anything else goes to the network as usual.
const scopePath = () => new URL(self.registration.scope).pathname;
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(scopePath())) return;
  let path = url.pathname.slice(scopePath().length);
  if (path === '') path = 'index.html';
  if (!(path in FILES)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(path);
    return hit || fetch(request);
  })());
});
