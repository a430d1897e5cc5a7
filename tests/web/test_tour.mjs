// The tour: the same keys through every screen of the game, once in the page (the web host in
// chromium) and once in the scripted host (quendarium_tour), and at every step the same 80x25
// cells on both: text, colour and blink. Both start as a first start (the sample boards and no
// other file), and both see the calendar at the same second, so the random scrambles deal the
// same boards. At the end both hold the same files, byte for byte, and the page still holds them
// after a reload (from IndexedDB).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startSession, sourceDir, typeKeys, waitFor } from './lib.mjs';

// The scripted host's calendar, in seconds.
const CALENDAR_SECONDS = 1000000;
// Each step: the keys typed, in order ('\r' is Enter, '\x1b' Escape); after each, the game
// waits for a key again.
const STEPS = [
  '\r',                                    // the menu
  '6', '\r', '\r', 'q',                    // the instructions, two pages, then left
  '7', '\r',                               // the top ten
  '8', ' ', '\r', '\r', '\r', '\r', '\r',  // the settings: the colours changed to two, then kept
  '1', 'a', 'b', 'z', '\r',                // a normal game: two presses, then left
  '2', 'c', 'z', '\r',                     // a practice game
  '3', 'tour\r', 'Tour board\r', 'a', 'g', 'z', '\r',  // a design, saved as tour.brd
  '4', 'wild\r', 'Wild\r', 'm', 'z', '\r',             // a wildcat design
  '5', 'tour\r', 'a', 'z', '\r',           // the board player on tour.brd
  '7', '\r',                               // the top ten of two colours
  '0', '\r',                               // the farewell, then the end
];

// The scripted host's cells at every wait: [{ rows, colours }], colours as 2000 numbers; and
// the files it left, by name, as base64.
function scriptedTour() {
  const tour = process.env.QUENDARIUM_TOUR || join(sourceDir, 'build', 'dev', 'tests', 'quendarium_tour');
  const directory = mkdtempSync(join(tmpdir(), 'quendarium-tour-'));
  try {
    const steps = STEPS.map((keys) => Array.from(keys, (c) => c.charCodeAt(0)).join(' ')).join('\n') + '\n';
    const run = spawnSync(tour, [join(directory, 'game'), join(sourceDir, 'data', 'rules.txt')], { input: steps, encoding: 'utf8' });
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

function keyName(c) {
  return { '\r': 'Enter', '\x1b': 'Escape', '\b': 'Backspace', ' ': 'Space' }[c] || c;
}

test('the page and the scripted host show the same cells at every step of a tour', async () => {
  const { screens: expected, files } = scriptedTour();
  assert.equal(expected.length, STEPS.length + 1, 'the scripted host stopped at every step and at the end');
  const session = await startSession();
  try {
    const page = await session.browser.newPage();
    await page.evaluateOnNewDocument((ms) => { Date.now = () => ms; }, CALENDAR_SECONDS * 1000);
    await page.setViewport({ width: 1000, height: 640 });
    await page.goto(session.url);
    for (let step = 0; step < expected.length; ++step) {
      if (step > 0) for (const c of STEPS[step - 1]) await typeKeys(page, keyName(c));
      const want = expected[step];
      const shown = () => page.evaluate(() => {
        const cells = [];
        for (let row = 1; row <= 25; ++row)
          for (let column = 1; column <= 80; ++column) cells.push(window.quendarium.cell(column, row));
        return { rows: window.quendarium.rows(), cells };
      });
      try {
        await waitFor(page, (wanted) => {
          // The board listing names the folder the game runs in, which is the page's own.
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
        const got = await shown();
        const folderless = (row) => row.replace(/^( \d+ boards? in | No boards yet in ).*$/, '$1FOLDER');
        assert.deepEqual(got.rows.map(folderless), want.rows.map(folderless), `step ${step} (${JSON.stringify(STEPS[step - 1] || 'start')}): the text differs`);
        const colours = got.cells.map((cell) => cell.colour + (cell.blink ? 128 : 0));
        assert.deepEqual(colours, want.colours, `step ${step} (${JSON.stringify(STEPS[step - 1] || 'start')}): the colours differ`);
        throw error;
      }
    }
    // After the last step the page is at its farewell, with the same files as the scripted host.
    assert.equal(await page.$eval('#farewell', (box) => box.hidden), false);
    const pageFiles = () => page.evaluate(() => {
      const kept = {};
      for (const name of Module.FS.readdir('/quendarium'))
        if (name !== '.' && name !== '..') {
          const bytes = Module.FS.readFile('/quendarium/' + name);
          kept[name] = btoa(String.fromCharCode(...bytes));
        }
      return kept;
    });
    for (const name of ['tour.brd', 'vornix.cfg', '1twins.brd', '6goblet.brd']) assert.ok(Object.keys(files).includes(name), name);
    assert.deepEqual(await pageFiles(), files);
    // Play again: a new start of the page, its files from the browser's storage.
    await Promise.all([page.waitForNavigation(), page.click('#again')]);
    await waitFor(page, () => window.quendarium.rows()[24].includes('Press ENTER'));
    assert.deepEqual(await pageFiles(), files);
  } finally {
    await session.close();
  }
});
