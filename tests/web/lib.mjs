// Shared helpers of the browser tests and of the page's figures: the built page (build/web/)
// served on 127.0.0.1 by a small static server of the test's own, Debian's chromium headless
// with a fresh profile, and ways to type, click and read the cells through the page's read-only
// view (window.quendarium.rows() and .cell()).
//
//   const session = await startSession();      // server + browser
//   const page = await session.open('#code=...');
//   await waitForText(page, 'Press ENTER');
//   await typeKeys(page, 'a', 'Enter');
//   await typeText(page, 'mine\r');
//   await session.close();
//
// Every wait polls the page until what it waits for is there and fails after a timeout.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, existsSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const pageDir = process.env.QUENDARIUM_WEB_DIR || join(sourceDir, 'build', 'web');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.bin': 'application/octet-stream', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// The chromium to run: $QUENDARIUM_CHROMIUM, else the first of chromium, chromium-browser on PATH.
export function findChromium() {
  if (process.env.QUENDARIUM_CHROMIUM) return process.env.QUENDARIUM_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set QUENDARIUM_CHROMIUM)');
}

// Serves the page's folder on 127.0.0.1 at a free port (or at `port`), as scripts/serve.py does:
// each file compressed where the build left FILE.gz beside it and the browser takes gzip. close()
// stops it at once, as a network gone away would.
export function serve(dir = pageDir, port = 0) {
  if (!existsSync(join(dir, 'index.html'))) throw new Error(`no page in ${dir}: run scripts/web.sh --build-only`);
  const server = createServer((request, answer) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = join(dir, path === '/' ? 'index.html' : path.replace(/^\/+/, ''));
    if (!file.startsWith(dir) || !existsSync(file) || !statSync(file).isFile()) {
      answer.writeHead(404);
      answer.end();
      return;
    }
    const packed = /\bgzip\b/.test(request.headers['accept-encoding'] || '') && existsSync(file + '.gz');
    answer.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store',
      Vary: 'Accept-Encoding', ...(packed ? { 'Content-Encoding': 'gzip' } : {}) });
    answer.end(readFileSync(packed ? file + '.gz' : file));
  });
  return new Promise((ready) => server.listen(port, '127.0.0.1', () => ready({
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    close: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    }),
  })));
}

// The name a plain-http session opens the page by: chromium maps it to 127.0.0.1, and a page
// served by a name other than localhost is no secure context (no navigator.locks, no
// navigator.clipboard), as on a home network.
export const PLAIN_HOST = 'game.test';

// Headless chromium, with a profile of its own that goes away at the end.
export async function launch({ plainHttp = false } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'quendarium-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`];
  if (plainHttp) args.push(`--host-resolver-rules=MAP ${PLAIN_HOST} 127.0.0.1`);
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile });
  return { browser, profile, close: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); } };
}

// A server and a browser; open() gives a new tab on the page (with `hash`, such as '#daily'),
// at a window of 1000 x 640 CSS pixels (a touch screen with `touch`; a phone's browser, with its
// pixels three to a CSS pixel, with `mobile`), once the game has shown its first screen. With
// `plainHttp` the page is opened as http://game.test:PORT/.
export async function startSession({ plainHttp = false } = {}) {
  const served = await serve();
  const server = plainHttp ? { ...served, url: served.url.replace('127.0.0.1', PLAIN_HOST) } : served;
  const chromium = await launch({ plainHttp });
  // An error the page's scripts throw fails the session at its close.
  const errors = [];
  const watch = (page) => page.on('pageerror', (error) => errors.push(error.message));
  chromium.browser.on('targetcreated', async (target) => {
    const page = await target.page().catch(() => null);
    if (page) watch(page);
  });
  const session = {
    url: server.url,
    browser: chromium.browser,
    async open(hash = '', { wait = true, width = 1000, height = 640, touch = false, mobile = false, before } = {}) {
      const page = await chromium.browser.newPage();
      await page.setViewport(mobile ? { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: width > height }
        : { width, height, deviceScaleFactor: 1, hasTouch: touch });
      if (before) await before(page);
      await page.goto(server.url + hash);
      if (wait) await waitFor(page, () => window.quendarium.rows().join('').trim() !== '' ||
        !document.getElementById('refusal').hidden);
      return page;
    },
    async close() {
      await chromium.close();
      await server.close();
      if (errors.length) throw new Error('the page threw: ' + errors.join('; '));
    },
  };
  return session;
}

export async function waitFor(page, condition, arg, timeout = 10000) {
  try {
    await page.waitForFunction(condition, { timeout, polling: 'raf' }, arg);
  } catch (error) {
    const rows = await page.evaluate(() => window.quendarium.rows().join('\n')).catch(() => '?');
    throw new Error(`waited ${timeout} ms for ${condition}${arg !== undefined ? ' ' + JSON.stringify(arg) : ''}; the screen:\n${rows}`);
  }
}

// Waits until the screen shows `text` somewhere (a row, or across rows for a RegExp).
export function waitForText(page, text, timeout) {
  return waitFor(page, (wanted) => window.quendarium.rows().some((row) => row.includes(wanted)), text, timeout);
}

export function rows(page) {
  return page.evaluate(() => window.quendarium.rows());
}

// Every cell as [ch, colour, blink] rows by rows, through window.quendarium.cell.
export function cells(page) {
  return page.evaluate(() => {
    const all = [];
    for (let row = 1; row <= 25; ++row)
      for (let column = 1; column <= 80; ++column) {
        const c = window.quendarium.cell(column, row);
        all.push([c.ch, c.colour, c.blink]);
      }
    return all;
  });
}

// Presses keys, each a name puppeteer knows ('Enter', 'Backspace', 'Escape', 'F1') or one
// character.
export async function typeKeys(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
}

// Types text a character at a time ('\r' for Enter).
export async function typeText(page, text) {
  for (const c of text) await page.keyboard.press(c === '\r' ? 'Enter' : c);
}

// Clicks the middle of the cell (column, row) of the canvas (taps it with `tap`); `within`
// puts the click elsewhere in the cell, as fractions of its width and height from its top left.
export async function clickCell(page, column, row, tap = false, within = [0.5, 0.5]) {
  const box = await page.$eval('#screen', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const x = box.x + (column - 1 + within[0]) * box.width / 80;
  const y = box.y + (row - 1 + within[1]) * box.height / 25;
  await (tap ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
}

// The cell of light `index` (0 for A .. 24 for Y) on the board screens: its letter's column and
// row; the light's colour shows in the cell to the letter's left.
export function lightCell(index) {
  return { column: 26 + 6 * (index % 5), row: 8 + 2 * Math.floor(index / 5) };
}

// The lights of the board on screen, with one ON colour: 1 where a light is on, 0 where off
// (dark grey).
export function lights(page) {
  return page.evaluate(() => {
    const on = [];
    for (let i = 0; i < 25; ++i) on.push(window.quendarium.cell(25 + 6 * (i % 5), 8 + 2 * Math.floor(i / 5)).colour === 8 ? 0 : 1);
    return on;
  });
}

// The fewest presses that switch every light off, with one ON colour (a press toggles its
// cross): elimination over GF(2), then every choice of the presses it leaves free (a level's
// allowance is only a few presses more than its scramble). The letters, 'a' to 'y'; null when no
// presses do.
export function solveOneColour(on) {
  const rows = [];
  for (let light = 0; light < 25; ++light) {
    let row = 0;
    for (let press = 0; press < 25; ++press) {
      const dr = Math.abs(Math.floor(light / 5) - Math.floor(press / 5));
      const dc = Math.abs((light % 5) - (press % 5));
      if (dr + dc <= 1) row |= 1 << press;
    }
    rows.push({ row, value: on[light] });
  }
  let rank = 0;
  const pivots = [];
  for (let press = 0; press < 25 && rank < 25; ++press) {
    const found = rows.findIndex((r, i) => i >= rank && (r.row >> press) & 1);
    if (found < 0) continue;
    [rows[rank], rows[found]] = [rows[found], rows[rank]];
    for (let i = 0; i < 25; ++i)
      if (i !== rank && (rows[i].row >> press) & 1) {
        rows[i].row ^= rows[rank].row;
        rows[i].value ^= rows[rank].value;
      }
    pivots.push(press);
    ++rank;
  }
  if (rows.slice(rank).some((r) => r.value)) return null;
  const free = [];
  for (let press = 0; press < 25; ++press) if (!pivots.includes(press)) free.push(press);
  let best = null;
  for (let choice = 0; choice < 1 << free.length; ++choice) {
    let chosen = 0;
    free.forEach((press, k) => { if ((choice >> k) & 1) chosen |= 1 << press; });
    const presses = [];
    for (let press = 0; press < 25; ++press) {
      const i = pivots.indexOf(press);
      const pressed = i >= 0 ? rows[i].value ^ (popcount(rows[i].row & chosen) & 1) : (chosen >> press) & 1;
      if (pressed) presses.push(String.fromCharCode(97 + press));
    }
    if (!best || presses.length < best.length) best = presses;
  }
  return best;
}

function popcount(bits) {
  let count = 0;
  for (; bits; bits &= bits - 1) ++count;
  return count;
}
