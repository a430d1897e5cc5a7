// The page's figures: the page that scripts/web.sh builds, served on 127.0.0.1 and measured in
// Debian's chromium, headless (the browser tests' helpers, tests/web/lib.mjs):
//   - the page's weight: index.html (the front end, access.js, offline.js and the style are in
//     it), the .js, the .wasm and the glyphs, each gzipped (level 9), added up;
//   - what scripts/web.sh's server sends of them: the precompressed .gz beside each file where
//     the build made one, the file itself otherwise;
//   - navigation to the complete title: from the start of the navigation to the first drawing of
//     the title's cells (the page's 'quendarium-present' mark), in a fresh tab with no cache,
//     later loads (the game's files already in IndexedDB), beside the floor: a static page that
//     draws the same 80x25 cells from the same glyphs and nothing else, served the same way and
//     loaded in turn with the game in the same run; and beside both the game's start alone: a bare
//     page (bare.html, put beside a copy of the page's folder and served from an origin of its
//     own) that runs the same quendarium.js and .wasm on the same files from IndexedDB and draws
//     the first screen as the floor draws, with nothing else of the page: no front end, no
//     reader's text, no bar, no tabs' turns;
//   - a first start: the same, in a new profile each time (a browser context of its own: an
//     empty IndexedDB), the samples and the settings put in and written before the title, beside
//     the later loads of the same run; and how many writes to IndexedDB it made;
//   - key -> changed cells: from a key's keydown event to the end of the drawing of the cells it
//     changed, over presses of the practice game;
//   - wake-ups while the game waits for a key at the main menu: every timer and animation-frame
//     callback the page runs, counted over the wait (the cursor's blink is the only one).
//
//   node bench/web.mjs [--quick]
import { readFileSync, readdirSync, existsSync, mkdtempSync, writeFileSync, copyFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { startSession, serve, pageDir, sourceDir, waitForText, typeKeys } from '../tests/web/lib.mjs';

const quick = process.argv.includes('--quick');
const LOADS = quick ? 3 : 15;
const PRESSES = quick ? 40 : 240;
const IDLE_MS = quick ? 3000 : 10000;
const FILES = ['index.html', 'quendarium.js', 'quendarium.wasm', 'glyphs.bin'];

const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const percentile = (values, p) => { const s = [...values].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const rows = [];
const figure = (name, target, value, ok) => rows.push([name, target, value + (ok === undefined ? '' : ok ? ' ok' : ' FAIL')]);

// Counts the page's timer and animation-frame callbacks as they run.
function countWakeUps() {
  window.wakeUps = 0;
  const counted = (callback) => (typeof callback === 'function' ? function (...args) { window.wakeUps += 1; return callback.apply(this, args); } : callback);
  const setTimeoutOf = window.setTimeout.bind(window);
  const setIntervalOf = window.setInterval.bind(window);
  const frameOf = window.requestAnimationFrame.bind(window);
  window.setTimeout = (callback, ...rest) => setTimeoutOf(counted(callback), ...rest);
  window.setInterval = (callback, ...rest) => setIntervalOf(counted(callback), ...rest);
  window.requestAnimationFrame = (callback) => frameOf(counted(callback));
}

const weights = FILES.map((name) => [name, gzipSync(readFileSync(join(pageDir, name)), { level: 9 }).length]);
const total = weights.reduce((sum, [, bytes]) => sum + bytes, 0);
figure('page weight, gzip (html + js + wasm + font)', '<= 400 KB', (total / 1024).toFixed(1) + ' KB', total <= 400 * 1024);
const wasm = weights.find(([name]) => name === 'quendarium.wasm')[1];
figure('the wasm, gzip', '<= 80 KB', (wasm / 1024).toFixed(1) + ' KB', wasm <= 80 * 1024);
const sentOf = (name) => readFileSync(join(pageDir, existsSync(join(pageDir, name + '.gz')) ? name + '.gz' : name)).length;
const sent = FILES.reduce((sum, name) => sum + sentOf(name), 0);
figure(`what scripts/web.sh sends (all ${FILES.length} files)`, '-', (sent / 1024).toFixed(1) + ' KB');

// The drawing of the two pages set beside the game's: 80x25 cells (the code and the colour of
// cell i from codeOf(i) and colourOf(i)) drawn from glyphs.bin's bits (`font`, a DataView) into
// the canvas at one go.
const DRAW_SCREEN = `const PALETTE = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];
function drawScreen(font, codeOf, colourOf) {
  const context = document.getElementById('screen').getContext('2d', { alpha: false });
  const image = context.createImageData(720, 400);
  const pixels = new Uint32Array(image.data.buffer);
  pixels.fill(0xff000000);
  for (let i = 0; i < 2000; ++i) {
    const code = codeOf(i);
    const rgb = PALETTE[colourOf(i) & 15];
    const abgr = 0xff000000 | ((rgb & 255) << 16) | (rgb & 0xff00) | (rgb >> 16);
    const x0 = (i % 80) * 9;
    const y0 = Math.floor(i / 80) * 16;
    for (let y = 0; y < 16; ++y) {
      const bits = font.getUint16((code * 16 + y) * 2);
      for (let x = 0; x < 9; ++x) if (bits & (0x8000 >> x)) pixels[(y0 + y) * 720 + x0 + x] = abgr;
    }
  }
  context.putImageData(image, 0, 0);
}`;

// The floor page: the title's cells ([code, colour] each), drawn once glyphs.bin is there, and
// marked as the game's page marks its drawing.
function floorPage(cells) {
  return `<!DOCTYPE html><html><head><meta charset="utf-8">
<link rel="preload" href="glyphs.bin" as="fetch" crossorigin>
</head><body style="margin:0;background:#000"><canvas id="screen" width="720" height="400"></canvas>
<script>
const cells = ${JSON.stringify(cells)};
${DRAW_SCREEN}
fetch('glyphs.bin').then((answer) => answer.arrayBuffer()).then((bytes) => {
  drawScreen(new DataView(bytes), (i) => cells[i][0], (i) => cells[i][1]);
  performance.mark('floor-drawn');
});
</script></body></html>`;
}

// The game's start alone: its code and its files from IndexedDB, as the page starts them, and the
// first screen drawn as the floor draws it, marked as the game's page marks it. The game's calls
// of the page (web_host.cpp) are all answered, most by nothing: no key ever comes.
const BARE_PAGE = `<!DOCTYPE html><html><head><meta charset="utf-8">
<link rel="preload" href="quendarium.wasm" as="fetch" type="application/wasm" crossorigin>
<link rel="preload" href="glyphs.bin" as="fetch" crossorigin>
<link rel="preload" href="quendarium.js" as="script">
</head><body style="margin:0;background:#000"><canvas id="screen" width="720" height="400"></canvas>
<script>
const glyphBytes = fetch('glyphs.bin').then((answer) => answer.arrayBuffer());
const gameCode = WebAssembly.compileStreaming(fetch('quendarium.wasm', { credentials: 'same-origin' }));
const filesRead = new Promise((done, fail) => {
  const opening = indexedDB.open('/quendarium', 21);
  opening.onsuccess = () => {
    let keys = [];
    let records = [];
    const reading = opening.result.transaction(['FILE_DATA'], 'readonly');
    reading.oncomplete = () => done(keys.map((key, i) => [key, records[i]]));
    const store = reading.objectStore('FILE_DATA');
    store.getAllKeys().onsuccess = (event) => { keys = event.target.result; };
    store.getAll().onsuccess = (event) => { records = event.target.result; };
  };
  opening.onerror = () => fail(opening.error);
});
${DRAW_SCREEN}
let font = null;
function present(cells) {
  drawScreen(font, (i) => cells[i], (i) => cells[2000 + i]);
  performance.mark('quendarium-present');
}
const nothing = () => {};
window.Module = {
  web: { glyphs: nothing, present, nextInput: () => new Promise(nothing), keyWaiting: () => 0, tone: nothing,
    syncFiles: () => Promise.resolve(), resultLine: nothing, offerCode: nothing, light: nothing, ended: nothing, refused: nothing },
  arguments: [],
  preRun: [() => {
    Module.FS.mkdir('/quendarium');
    Module.addRunDependency('files');
    Promise.all([filesRead, glyphBytes]).then(([files, bytes]) => {
      font = new DataView(bytes);
      for (const [key, record] of files) Module.FS.writeFile(key, record.contents);
      Module.removeRunDependency('files');
    });
  }],
  instantiateWasm: (imports, receive) => {
    gameCode.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)));
    return {};
  },
};
</script><script src="quendarium.js"></script></body></html>`;

// The game's table of the code page's glyphs (the page learns it from the game): a character
// to its code, the blank to 32.
function codesOfGlyphs() {
  const source = readFileSync(join(sourceDir, 'src', 'platform', 'screen.cpp'), 'utf8');
  const table = /kGlyphs\[256\]\s*=\s*\{([^}]*)\}/.exec(source)[1].replace(/\/\/[^\n]*/g, '');
  const codes = [...table.matchAll(/0x([0-9A-Fa-f]+)/g)].map((m) => parseInt(m[1], 16));
  const of = new Map();
  for (let code = 255; code >= 32; --code) of.set(String.fromCodePoint(codes[code]), code);
  return of;
}

const session = await startSession();
const floorDir = mkdtempSync(join(tmpdir(), 'quendarium-floor-'));
const bareDir = mkdtempSync(join(tmpdir(), 'quendarium-bare-'));
let floor = null;
let bare = null;
try {
  // A first start (the samples put in, IndexedDB filled), whose title gives the floor its cells.
  const first = await session.browser.newPage();
  await first.goto(session.url);
  await waitForText(first, 'Press ENTER to continue . . .');
  const glyphCodes = codesOfGlyphs();
  const title = await first.evaluate(() => {
    const all = [];
    for (let row = 1; row <= 25; ++row)
      for (let column = 1; column <= 80; ++column) {
        const c = window.quendarium.cell(column, row);
        all.push([c.ch, c.colour]);
      }
    return all;
  });
  await first.close();
  writeFileSync(join(floorDir, 'index.html'), floorPage(title.map(([ch, colour]) => [glyphCodes.get(ch) ?? 32, colour])));
  for (const name of ['glyphs.bin', 'glyphs.bin.gz'])
    if (existsSync(join(pageDir, name))) copyFileSync(join(pageDir, name), join(floorDir, name));
  floor = await serve(floorDir);
  // The bare page's origin: a first start of the game there fills its IndexedDB (and, as on the
  // game's own origin, its service worker takes over the origin's later loads).
  for (const name of readdirSync(pageDir)) copyFileSync(join(pageDir, name), join(bareDir, name));
  writeFileSync(join(bareDir, 'bare.html'), BARE_PAGE);
  bare = await serve(bareDir);
  const bareFirst = await session.browser.newPage();
  await bareFirst.goto(bare.url);
  await waitForText(bareFirst, 'Press ENTER to continue . . .');
  await bareFirst.close();

  // Later loads of the game and of the floor, and first starts, in turn. `context` is a new
  // browser context (a profile of its own) for a first start, the session's otherwise.
  const timed = async (url, mark, ready, context = session.browser, before = null) => {
    const page = await context.newPage();
    await page.setCacheEnabled(false);
    if (before) await page.evaluateOnNewDocument(before);
    await page.goto(url);
    await ready(page);
    const at = await page.evaluate((m) => performance.getEntriesByName(m)[0].startTime, mark);
    const writes = before ? await page.evaluate(() => window.writes) : 0;
    await page.close();
    return { at, writes };
  };
  // Counts the page's write transactions to IndexedDB.
  function countWrites() {
    window.writes = 0;
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
      if (mode === 'readwrite') window.writes += 1;
      return transaction.call(this, stores, mode, ...rest);
    };
  }
  const titled = (page) => waitForText(page, 'Press ENTER to continue . . .');
  const loads = [];
  const floors = [];
  const bares = [];
  const firsts = [];
  const firstWrites = [];
  for (let i = 0; i < LOADS; ++i) {
    loads.push((await timed(session.url, 'quendarium-present', titled)).at);
    floors.push((await timed(floor.url, 'floor-drawn', (page) => page.waitForFunction(() => performance.getEntriesByName('floor-drawn').length > 0))).at);
    bares.push((await timed(bare.url + 'bare.html', 'quendarium-present', (page) => page.waitForFunction(() => performance.getEntriesByName('quendarium-present').length > 0))).at);
    const profile = await session.browser.createBrowserContext();
    try {
      const first = await timed(session.url, 'quendarium-present', titled, profile, countWrites);
      firsts.push(first.at);
      firstWrites.push(first.writes);
    } finally {
      await profile.close();
    }
  }
  const ratio = median(loads) / median(floors);
  figure('navigation -> complete title, later loads, median', '<= 500 ms', median(loads).toFixed(0) + ' ms', median(loads) <= 500);
  figure('the floor: a static page drawing the same cells, median', '-', median(floors).toFixed(0) + ' ms');
  figure('title / floor', '<= 1.5', ratio.toFixed(2), ratio <= 1.5);
  figure('the game\'s start alone in a bare page, median', '-', median(bares).toFixed(0) + ' ms');
  figure('the game\'s start alone / floor', '-', (median(bares) / median(floors)).toFixed(2));
  figure('navigation -> complete title, worst', '-', Math.max(...loads).toFixed(0) + ' ms');
  figure('navigation -> complete title, loads', '-', String(loads.length));
  const firstRatio = median(firsts) / median(loads);
  figure('a first start (a new profile) -> complete title, median', '-', median(firsts).toFixed(0) + ' ms');
  figure('first start / later load', '<= 1.3', firstRatio.toFixed(2), firstRatio <= 1.3);
  figure('a first start: writes to IndexedDB up to the title', '1', String(Math.max(...firstWrites)), Math.max(...firstWrites) === 1);

  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument(countWakeUps);
  await page.setViewport({ width: 1000, height: 640 });
  await page.goto(session.url);
  await waitForText(page, 'Press ENTER to continue . . .');
  await typeKeys(page, 'Enter');
  await waitForText(page, 'Please enter a choice:');
  await new Promise((done) => setTimeout(done, 600));
  const before = await page.evaluate(() => window.wakeUps);
  await new Promise((done) => setTimeout(done, IDLE_MS));
  const wakeups = (await page.evaluate(() => window.wakeUps)) - before;
  const perSecond = wakeups / (IDLE_MS / 1000);
  figure(`wake-ups waiting for a key, ${IDLE_MS / 1000} s at the menu`, '<= 4 a second', perSecond.toFixed(1) + ' a second', perSecond <= 4);

  // The practice game takes presses without end.
  await typeKeys(page, '2');
  await waitForText(page, 'MOVE?');
  await page.evaluate(() => {
    window.pressTimes = [];
    document.addEventListener('keydown', (event) => window.pressTimes.push(event.timeStamp), true);
  });
  const latencies = [];
  for (let i = 0; i < PRESSES; ++i) {
    const letter = String.fromCharCode(97 + (i * 7) % 25);
    const marks = await page.evaluate(() => performance.getEntriesByName('quendarium-present').length);
    await page.keyboard.press(letter);
    await page.waitForFunction((n) => performance.getEntriesByName('quendarium-present').length > n, { polling: 'raf' }, marks);
    latencies.push(await page.evaluate((n) => performance.getEntriesByName('quendarium-present')[n].startTime - window.pressTimes.at(-1), marks));
    // The click after the press (20 ms) ends before the next key.
    await page.waitForFunction(() => window.quendarium.rows()[21].startsWith('MOVE?'));
    await new Promise((done) => setTimeout(done, 25));
  }
  figure('key -> changed cells, median', '<= 4 ms', median(latencies).toFixed(2) + ' ms', median(latencies) <= 4);
  figure('key -> changed cells, 99th percentile', '-', percentile(latencies, 0.99).toFixed(2) + ' ms');
  figure('key -> changed cells, presses measured', '-', String(latencies.length));
} finally {
  await session.close();
  if (floor) await floor.close();
  if (bare) await bare.close();
  rmSync(floorDir, { recursive: true, force: true });
  rmSync(bareDir, { recursive: true, force: true });
}

const width = [0, 1, 2].map((c) => Math.max(...rows.map((r) => r[c].length), ['figure', 'target', 'headless chromium'][c].length));
const line = (cells) => '| ' + cells.map((cell, c) => cell.padEnd(width[c])).join(' | ') + ' |';
console.log(line(['figure', 'target', 'headless chromium']));
console.log('|' + width.map((w) => '-'.repeat(w + 2)).join('|') + '|');
for (const row of rows) console.log(line(row));
console.log('\npage weight by file (gzip -9): ' + weights.map(([name, bytes]) => `${name} ${(bytes / 1024).toFixed(1)} KB`).join(', '));
console.log('sent by file: ' + FILES.map((name) => `${name} ${(sentOf(name) / 1024).toFixed(1)} KB`).join(', '));
process.exitCode = rows.some((row) => row[2].endsWith('FAIL')) ? 1 : 0;
