// The page's figures: the page that scripts/web.sh builds, served on 127.0.0.1 and measured in
// Debian's chromium, headless (the browser tests' helpers, tests/web/lib.mjs):
//   - the page's weight: index.html, the front end (with access.js and offline.js), the style, the
//     .js, the .wasm and the glyphs, each gzipped (level 9), added up;
//   - navigation to the complete title: from the start of the navigation to the first drawing of
//     the title's cells (the page's 'quendarium-present' mark), in a fresh tab with no cache;
//   - key -> changed cells: from a key's keydown event to the end of the drawing of the cells it
//     changed, over presses of the practice game;
//   - wake-ups while the game waits for a key at the main menu: every timer and animation-frame
//     callback the page runs, counted over the wait (the cursor's blink is the only one).
//
//   node bench/web.mjs [--quick]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { startSession, pageDir, waitForText, typeKeys } from '../tests/web/lib.mjs';

const quick = process.argv.includes('--quick');
const LOADS = quick ? 3 : 15;
const PRESSES = quick ? 40 : 240;
const IDLE_MS = quick ? 3000 : 10000;
const FILES = ['index.html', 'access.js', 'front.js', 'offline.js', 'style.css', 'quendarium.js', 'quendarium.wasm', 'glyphs.bin'];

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

const session = await startSession();
try {
  const loads = [];
  for (let i = 0; i < LOADS; ++i) {
    const page = await session.browser.newPage();
    await page.setCacheEnabled(false);
    await page.goto(session.url);
    await waitForText(page, 'Press ENTER to continue . . .');
    loads.push(await page.evaluate(() => performance.getEntriesByName('quendarium-present')[0].startTime));
    await page.close();
  }
  figure('navigation -> complete title, median', '<= 500 ms', median(loads).toFixed(0) + ' ms', median(loads) <= 500);
  figure('navigation -> complete title, worst', '-', Math.max(...loads).toFixed(0) + ' ms');
  figure('navigation -> complete title, loads', '-', String(loads.length));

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
}

const width = [0, 1, 2].map((c) => Math.max(...rows.map((r) => r[c].length), ['figure', 'target', 'headless chromium'][c].length));
const line = (cells) => '| ' + cells.map((cell, c) => cell.padEnd(width[c])).join(' | ') + ' |';
console.log(line(['figure', 'target', 'headless chromium']));
console.log('|' + width.map((w) => '-'.repeat(w + 2)).join('|') + '|');
for (const row of rows) console.log(line(row));
console.log('\npage weight by file (gzip -9): ' + weights.map(([name, bytes]) => `${name} ${(bytes / 1024).toFixed(1)} KB`).join(', '));
process.exitCode = rows.some((row) => row[2].endsWith('FAIL')) ? 1 : 0;
