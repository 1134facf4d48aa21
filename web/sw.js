// Keeps the page's own files for playing offline. Each is fetched from the network when there
// is one (so a new build is never mixed with an old one) and from the cache when there is not.
// The consent and promotion services are never cached: offline they fail as they do natively.
const CACHE = 'purrwick-page';
const FILES = ['./', 'index.html', 'purrwick.js', 'purrwick.wasm', 'manifest.webmanifest',
               'icon.svg', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

function isPageFile(url) {
  if (url.origin !== self.location.origin) return false;
  const scope = new URL('./', self.location).pathname;
  if (!url.pathname.startsWith(scope)) return false;
  const rest = url.pathname.slice(scope.length);
  return rest === '' || FILES.includes(rest);
}

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (!isPageFile(url)) return;
  // The page's parameters (?lang=…) do not change its files.
  const key = url.pathname.endsWith('/') ? './' : url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
  event.respondWith(
    fetch(req).then((res) => {
      if (res.ok) {
        const copy = res.clone();
        caches.open(CACHE).then((c) => c.put(key, copy));
      }
      return res;
    }).catch(() => caches.match(key).then((hit) => hit || Response.error())));
});
