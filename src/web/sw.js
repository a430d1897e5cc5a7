// The page's service worker: keeps the page's folder in the browser, so that a page once opened
// starts and plays without a network.
//
// Every file is asked of the network first, and what the network gives is kept: a start with a
// network plays the build the server has (a new build replaces the old one at the next start),
// and a start without one plays the files the last start kept. The files of the folder are all
// kept at the first visit, before the worker takes over.
'use strict';

const KEPT = 'quendarium-page';
const FOLDER = ['./', 'index.html', 'quendarium.js', 'quendarium.wasm', 'glyphs.bin', 'quendarium.webmanifest', 'quendarium.svg', 'quendarium.png',
  'quendarium-192.png', 'quendarium-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(KEPT).then((kept) => kept.addAll(FOLDER.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

// A start while the worker is not running asks the network for the page at once, beside the
// worker's own start (navigation preload), rather than after it.
self.addEventListener('activate', (event) => {
  const preload = self.registration.navigationPreload ? self.registration.navigationPreload.enable() : null;
  event.waitUntil(Promise.all([preload, self.clients.claim()]));
});

// A file of the page's own folder (its origin, under the worker's scope) is fetched and kept;
// without a network it comes from what was kept (a link's #code= is no part of the address, and
// what follows a ? is passed over). The network is asked first of all, the store of kept files
// opened only to keep its answer or, without a network, to find the file.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith((async () => {
    try {
      const answer = (await event.preloadResponse) || await fetch(request);
      if (answer.ok && answer.type === 'basic') {
        const copy = answer.clone();
        event.waitUntil(caches.open(KEPT).then((kept) => kept.put(request, copy)));
      }
      return answer;
    } catch (offline) {
      const found = await (await caches.open(KEPT)).match(request, { ignoreSearch: true });
      if (found) return found;
      throw offline;
    }
  })());
});
