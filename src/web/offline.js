// The page kept for playing without a network: once opened over https (or from this computer),
// the service worker (sw.js) keeps the page's folder, and a start without a network plays from
// it. A browser that has no service workers, or a page over plain http, plays as before.
'use strict';

if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('The page is not kept for offline play: ' + error));
  });
}
