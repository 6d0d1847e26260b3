// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The service worker: after one visit the game starts with no network, from a cache of the
// page's files. The build names the cache by a hash of those files, so a new build is a new
// worker with a new cache; it takes over at once and the old cache goes.
const cacheName = 'zarvok-@ZARVOK_WEB_VERSION@';
const files = [@ZARVOK_WEB_FILES@];

self.addEventListener('install', (event) => {
  // Straight from the server, never from the browser's HTTP cache, which may hold the old build.
  const requests = files.map((file) => new Request(file, {cache: 'reload'}));
  event.waitUntil(caches.open(cacheName)
                      .then((cache) => cache.addAll(requests))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  const old = (name) => name.startsWith('zarvok-') && name !== cacheName;
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter(old).map((n) => caches.delete(n))))
                      .then(() => self.clients.claim()));
});

// The page's own files come from the cache; anything else goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheName)
                        .then((cache) => cache.match(request, {ignoreSearch: true}))
                        .then((cached) => cached || fetch(request)));
});
