// Keeps the page's folder in the browser, so that the magazine opens with the network off
// after one visit. Every file is asked of the server first (the page, its program, the issue
// and the songs alike): online the reader always gets what the server has now, a new
// ZEPHY.EXE on the visit after it was put there, and a page and program of one build; the
// copy kept from the last answer is the fallback when the network fails. A file the server
// says is gone (404) is gone: only a network that does not answer falls back.
/* global self, caches, fetch, Request, URL */
'use strict';

// The name says the scope: two issues in two folders of one site keep their own files.
const CACHE_PREFIX = 'zephyrine-1:';
const CACHE = CACHE_PREFIX + self.registration.scope;
// What one visit needs, beside this script. './' is the folder's address, which servers
// answer with index.html.
const FILES = ['./', 'index.html', 'zephy.js', 'zephy.wasm', 'zephyrine.webmanifest', 'icon-192.png',
  'icon-512.png', 'ZEPHY.EXE', 'zephy1.mod', 'zephy2.mod', 'zephy3.mod', 'zephy4.mod', 'zephy5.mod'];

// A file is kept by its address without the query (index.html?test is index.html).
function keyOf(request) {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  return url.href;
}

function keep(cache, key, response) {
  // Only a whole answer of our own server: never an error page, a part or a redirect.
  if (response.status !== 200 || response.type !== 'basic') return Promise.resolve();
  return cache.put(key, response.clone()).catch((e) => console.warn('zephy: could not keep ' + key + ':', e));
}

self.addEventListener('install', (event) => {
  // The first visit's files, fetched again through the browser's cache (no-cache: checked
  // with the server, seldom sent again). One missing file (no songs beside the issue) keeps
  // none of the others from being kept.
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(FILES.map((file) => {
    const request = new Request(file, { cache: 'no-cache' });
    return fetch(request).then((response) => keep(cache, keyOf(request), response),
      (e) => console.warn('zephy: ' + file + ' is not kept for offline reading:', e));
  }))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  // What an older version of this script kept for this folder goes; the page is served from
  // here at once, not from its next visit on.
  const older = (name) => name !== CACHE && name.startsWith('zephyrine-') && name.endsWith(':' + self.registration.scope);
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter(older).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// Whether the server's answer is the file already kept, by what the server says of it (its
// ETag, or its date and length): then it is not written again on every visit.
function sameFile(kept, response) {
  const same = (name) => kept.headers.get(name) !== null && kept.headers.get(name) === response.headers.get(name);
  return same('ETag') || (same('Last-Modified') && same('Content-Length'));
}

async function networkFirst(request) {
  const cache = await caches.open(CACHE);
  const key = keyOf(request);
  let response;
  try {
    response = await fetch(request);
  } catch (offline) {
    const kept = await cache.match(key);
    if (kept) return kept;
    throw offline;
  }
  const kept = await cache.match(key);
  if (!kept || !sameFile(kept, response)) await keep(cache, key, response);
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  // Only this folder's own files: anything else is the browser's business.
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith(networkFirst(request));
});
