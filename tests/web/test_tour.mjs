// The tour: the same keys through every screen of the game, once in the page (the web host in
// chromium) and once in the scripted host (quendarium_tour), and at every step the same 80x25
// cells on both: text, colour and blink. Both start as a first start (the sample boards and no
// other file), and both see the calendar at the same second, so the random scrambles deal the
// same boards. At the end both hold the same files, byte for byte, and the page still holds them
// after a reload (from IndexedDB). A second tour starts from a day link (#day=DATE in the page,
// --day DATE in the scripted host) and wins that board first.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startSession, sourceDir, typeKeys, waitFor, solveOneColour } from './lib.mjs';

// The scripted host's calendar, in seconds.
const CALENDAR_SECONDS = 1000000;
// Each step: the keys typed, in order ('\r' is Enter, '\x1b' Escape); after each, the game
// waits for a key again.
const STEPS = [
  '\r',                                    // the menu
  '6', '\r', '\r', 'q',                    // the instructions, two pages, then left
  '7', '\r',                               // the top ten
  '8', ' ', '\r', '\r', '\r', '\r', '\r', '\r',  // the settings: the colours changed to two, then kept
  '1', 'a', 'b', 'z', '\r',                // a normal game: two presses, then left
  '2', 'c', 'z', '\r',                     // a practice game
  '3', 'tour\r', 'Tour board\r', 'a', 'g', 'z', '\r',  // a design, saved as tour.brd
  '4', 'wild\r', 'Wild\r', 'z', 'n', 'm', 'z', '\r',   // a wildcat design: not saved unpressed, then pressed
  '5', 'nosuch\r', 'Y', 'tour\r', 'a', 'z', '\r',  // the board player: no such board, then tour.brd
  '7', '\r',                               // the top ten of two colours
  '0', '\r',                               // the farewell, then the end
];

// The scripted host's cells at every wait of `steps`: [{ rows, colours }], colours as 2000
// numbers; and the files it left, by name, as base64. `asked` is the board the link asks for, as
// the command line asks for it.
function scriptedTour(steps, asked = []) {
  const tour = process.env.QUENDARIUM_TOUR || join(sourceDir, 'build', 'dev', 'tests', 'quendarium_tour');
  const directory = mkdtempSync(join(tmpdir(), 'quendarium-tour-'));
  try {
    const input = steps.map((keys) => Array.from(keys, (c) => c.charCodeAt(0)).join(' ')).join('\n') + '\n';
    const run = spawnSync(tour, [join(directory, 'game'), join(sourceDir, 'data', 'rules.txt'), ...asked], { input, encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    const screens = run.stdout.split('--\n').slice(0, -1).map((block) => {
      const lines = block.split('\n');
      const colours = [];
      for (let i = 0; i < 2000; ++i) colours.push(parseInt(lines[25].substr(2 * i, 2), 16));
      return { rows: lines.slice(0, 25), colours };
    });
    const files = {};
    for (const name of readdirSync(join(directory, 'game')))
      if (name !== 'rules.txt') files[name] = readFileSync(join(directory, 'game', name)).toString('base64');
    return { screens, files };
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
}

// A row with the folder that the board listing names, which is each host's own, left out.
function folderless(row) {
  return row.replace(/^( \d+ boards? in | No boards yet in ).*$/, '$1FOLDER');
}

function keyName(c) {
  return { '\r': 'Enter', '\x1b': 'Escape', '\b': 'Backspace', ' ': 'Space' }[c] || c;
}

// The page's files, by name, as base64.
function pageFiles(page) {
  return page.evaluate(() => {
    const kept = {};
    for (const name of Module.FS.readdir('/quendarium'))
      if (name !== '.' && name !== '..') {
        const bytes = Module.FS.readFile('/quendarium/' + name);
        kept[name] = btoa(String.fromCharCode(...bytes));
      }
    return kept;
  });
}

// Types the steps into the page opened at `hash`, and at every step waits for the scripted host's
// cells; returns the page, at the end of the steps, with the scripted host's files.
async function tour(session, steps, hash = '', asked = []) {
  const { screens: expected, files } = scriptedTour(steps, asked);
  assert.equal(expected.length, steps.length + 1, 'the scripted host stopped at every step and at the end');
  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument((ms) => { Date.now = () => ms; }, CALENDAR_SECONDS * 1000);
  await page.setViewport({ width: 1000, height: 640 });
  await page.goto(session.url + hash);
  for (let step = 0; step < expected.length; ++step) {
    if (step > 0) for (const c of steps[step - 1]) await typeKeys(page, keyName(c));
    const want = expected[step];
    const where = `step ${step} (${JSON.stringify(steps[step - 1] || 'start')})`;
    try {
      await waitFor(page, (wanted) => {
        // folderless(), in the page.
        const folderless = (row) => row.replace(/^( \d+ boards? in | No boards yet in ).*$/, '$1FOLDER');
        const rows = window.quendarium.rows();
        if (rows.some((row, i) => folderless(row) !== folderless(wanted.rows[i]))) return false;
        for (let i = 0; i < 2000; ++i) {
          const cell = window.quendarium.cell(i % 80 + 1, Math.floor(i / 80) + 1);
          if (cell.colour !== (wanted.colours[i] & 15) || cell.blink !== (wanted.colours[i] >= 128)) return false;
        }
        return true;
      }, want, 10000);
    } catch (error) {
      const got = await page.evaluate(() => {
        const cells = [];
        for (let row = 1; row <= 25; ++row)
          for (let column = 1; column <= 80; ++column) cells.push(window.quendarium.cell(column, row));
        return { rows: window.quendarium.rows(), cells };
      });
      assert.deepEqual(got.rows.map(folderless), want.rows.map(folderless), `${where}: the text differs`);
      const colours = got.cells.map((cell) => cell.colour + (cell.blink ? 128 : 0));
      assert.deepEqual(colours, want.colours, `${where}: the colours differ`);
      throw error;
    }
  }
  return { page, files, expected };
}

test('the page and the scripted host show the same cells at every step of a tour', async () => {
  const session = await startSession();
  try {
    const { page, files } = await tour(session, STEPS);
    // After the last step the page is at its farewell, with the same files as the scripted host.
    assert.equal(await page.$eval('#farewell', (box) => box.hidden), false);
    for (const name of ['tour.brd', 'vornix.cfg', '1twins.brd', '6goblet.brd']) assert.ok(Object.keys(files).includes(name), name);
    assert.deepEqual(await pageFiles(page), files);
    // Play again: a new start of the page, its files from the browser's storage.
    await Promise.all([page.waitForNavigation(), page.click('#again')]);
    await waitFor(page, () => window.quendarium.rows()[24].includes('Press ENTER'));
    assert.deepEqual(await pageFiles(page), files);
  } finally {
    await session.close();
  }
});

test('a day link: the same cells on both through the board of the day won, its champion, then the menu', async () => {
  const DAY = '2026-12-22';
  // The board, as the scripted host deals it, solved by its fewest presses.
  const { screens } = scriptedTour(['\r'], ['--day', DAY]);
  const board = screens[1];
  const on = [];
  for (let i = 0; i < 25; ++i) on.push(board.colours[(8 + 2 * Math.floor(i / 5) - 1) * 80 + 25 + 6 * (i % 5) - 1] === 8 ? 0 : 1);
  const presses = solveOneColour(on);
  assert.ok(presses && presses.length > 0, 'the board of the day can be solved');
  const steps = ['\r', ...presses, 'Ann\r', '\r', '0', '\r'];
  const session = await startSession();
  try {
    const { page, files } = await tour(session, steps, '#day=' + DAY, ['--day', DAY]);
    assert.ok(Object.keys(files).some((name) => /^D261222\.brd$/i.test(name)), 'the board of the day is kept');
    assert.deepEqual(await pageFiles(page), files);
    assert.match(await page.$eval('#result-line', (line) => line.textContent), new RegExp(`^QUENDARIUM ${DAY}: ${presses.length} press`));
  } finally {
    await session.close();
  }
});
