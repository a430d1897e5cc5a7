// The page on a phone's home screen: it names the game's own icon (no request of the page fails,
// nothing is logged as an error), its manifest gives the name, the icons and the landscape
// orientation, and once opened it starts and plays with the network gone (the server stopped),
// while a new build on the server replaces the old one at the next start.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, pageDir, serve, waitFor, waitForText, typeKeys, lights } from './lib.mjs';

// A tab on `url`, with every failed request and every error the page logs gathered in `faults`.
async function open(browser, url, faults = []) {
  const page = await browser.newPage();
  page.on('console', (message) => { if (message.type() === 'error') faults.push('console: ' + message.text()); });
  page.on('pageerror', (error) => faults.push('thrown: ' + error.message));
  page.on('requestfailed', (request) => faults.push('failed: ' + request.url()));
  page.on('response', (answer) => { if (answer.status() >= 400) faults.push(`${answer.status()}: ${answer.url()}`); });
  await page.goto(url);
  return page;
}

const started = (page) => waitFor(page, () => window.quendarium.rows().join('').trim() !== '', undefined, 15000);

// The width and height a PNG says it has.
function pngSize(bytes) {
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('the page names the game\'s icon and its manifest, and no request of it fails', async () => {
  const server = await serve();
  const chromium = await launch();
  try {
    const faults = [];
    const page = await open(chromium.browser, server.url, faults);
    await started(page);
    await waitForText(page, 'Press ENTER');
    // The browser asks for the icon once the page has loaded.
    await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
    assert.deepEqual(faults, []);
    const icons = await page.$$eval('link[rel~="icon"]', (links) => links.map((link) => link.href));
    assert.ok(icons.length > 0, 'the page names an icon');
    assert.deepEqual(readFileSync(join(pageDir, 'quendarium.svg')), readFileSync(join(import.meta.dirname, '..', '..', 'data', 'icons', 'quendarium.svg')),
      'the game\'s own icon');
    // The manifest as chromium reads it: no errors, the name, landscape, and icons that load at
    // the sizes they claim.
    const client = await page.createCDPSession();
    const manifest = await client.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.name, 'QUENDARIUM');
    assert.equal(parsed.orientation, 'landscape');
    assert.ok(parsed.icons.some((icon) => /(^| )(192x192|512x512|any)( |$)/.test(icon.sizes)), 'an icon large enough for a home screen');
    for (const icon of parsed.icons) {
      const answer = await fetch(new URL(icon.src, manifest.url));
      assert.equal(answer.status, 200, icon.src);
      assert.equal(answer.headers.get('content-type'), icon.type, icon.src);
      const bytes = Buffer.from(await answer.arrayBuffer());
      if (icon.type === 'image/png') assert.equal(pngSize(bytes).join('x'), icon.sizes, icon.src);
    }
    await page.close();
  } finally {
    await chromium.close();
    await server.close();
  }
});

test('once opened, the page starts and plays with the network gone, and a new build replaces the old at the next start', async () => {
  // A folder of the page's own, which the test changes as a new build would.
  const folder = mkdtempSync(join(tmpdir(), 'quendarium-page-'));
  cpSync(pageDir, folder, { recursive: true });
  const chromium = await launch();
  let server = await serve(folder);
  const { port, url } = server;
  try {
    // The first visit: the worker keeps the folder and takes the page over.
    let page = await open(chromium.browser, url);
    await started(page);
    await waitFor(page, () => navigator.serviceWorker.controller !== null, undefined, 15000);
    await page.close();
    await server.close();

    // No network: the page starts from what was kept and plays the board of the day, with no
    // request failing and nothing logged as an error.
    const offline = async (check) => {
      const faults = [];
      const tab = await open(chromium.browser, url + '#daily', faults);
      await started(tab);
      await check(tab);
      await typeKeys(tab, 'Enter');
      await waitForText(tab, 'MOVE?');
      assert.ok((await lights(tab)).some((on) => on), 'a board to play');
      await typeKeys(tab, 'a');
      await waitFor(tab, () => window.quendarium.rows()[18].includes('LAST MOVE:  A'));
      await tab.close();
      return faults;
    };
    assert.deepEqual(await offline(async (tab) => assert.equal(await tab.title(), 'QUENDARIUM')), []);

    // A new build on the server: the next start plays it, and so does the start after, offline.
    const index = readFileSync(join(folder, 'index.html'), 'utf8');
    // Each file as the build leaves it, with its gzipped copy beside it.
    const rebuilt = (name, text) => {
      writeFileSync(join(folder, name), text);
      writeFileSync(join(folder, name + '.gz'), gzipSync(text));
    };
    rebuilt('index.html', index.replace('<title>QUENDARIUM</title>', '<title>QUENDARIUM, built again</title>'));
    rebuilt('quendarium.js', readFileSync(join(folder, 'quendarium.js'), 'utf8') + '\nwindow.builtAgain = true;\n');
    server = await serve(folder, port);
    page = await open(chromium.browser, url);
    await started(page);
    assert.equal(await page.title(), 'QUENDARIUM, built again');
    assert.equal(await page.evaluate(() => window.builtAgain), true);
    // What it fetched is kept before the network goes again.
    await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
    await page.close();
    await server.close();
    server = null;
    assert.deepEqual(await offline(async (tab) => {
      assert.equal(await tab.title(), 'QUENDARIUM, built again');
      assert.equal(await tab.evaluate(() => window.builtAgain), true);
    }), []);
  } finally {
    await chromium.close();
    if (server) await server.close();
    rmSync(folder, { recursive: true, force: true });
  }
});
