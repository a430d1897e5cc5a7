// The page's picture: the canvas of the board player on a coded board, at one canvas pixel to a
// font pixel (720 x 400), set against tests/web/pictures/board.png. The cells that blink and the
// cursor's cell are left out (their half of the blink is a matter of when the shot is taken).
// Tolerance: a pixel differs when a channel differs by more than 32 of 255, and at most 100 of the
// 288 000 pixels (0.035 %) may differ: the glyphs are bitmaps drawn at their own size, so a
// faithful page differs in none, and one colour of the palette changed already moves ~1000.
// QUENDARIUM_UPDATE_PICTURES=1 writes the picture anew.
//
// Beside the picture, the canvas read cell by cell: every console colour the game can set drawn
// as the DOS console shows it, and blinking text and the cursor drawn in one half of the blink
// only, while the text beside them stays.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startSession, sourceDir, waitForText, waitFor, typeKeys } from './lib.mjs';

const GOLDEN = join(sourceDir, 'tests', 'web', 'pictures', 'board.png');
const CHANNEL = 32;
const MOST_PIXELS = 100;
const CURSOR = { column: 7, row: 22 };  // after "MOVE? "

test('the board screen looks as its picture does', async () => {
  const session = await startSession();
  try {
    const page = await session.open('#code=AgZDcm9zcwGYSdSo', { width: 720, height: 520 });
    await typeKeys(page, 'Enter');
    await waitForText(page, 'MOVE?');
    assert.deepEqual(await page.$eval('#screen', (c) => [c.width, c.height, c.getBoundingClientRect().width]), [720, 400, 720]);
    const shot = await (await page.$('#screen')).screenshot({ type: 'png' });
    if (process.env.QUENDARIUM_UPDATE_PICTURES === '1' || !existsSync(GOLDEN)) {
      if (process.env.QUENDARIUM_UPDATE_PICTURES !== '1') assert.fail(`no picture ${GOLDEN}: make it with QUENDARIUM_UPDATE_PICTURES=1`);
      writeFileSync(GOLDEN, shot);
      return;
    }
    const result = await page.evaluate(async (got, want, channel, cursor) => {
      const pixels = async (base64) => {
        const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        return context.getImageData(0, 0, image.width, image.height);
      };
      const a = await pixels(got);
      const b = await pixels(want);
      if (a.width !== b.width || a.height !== b.height) return { size: [a.width, a.height, b.width, b.height] };
      const skipped = (x, y) => {
        const column = Math.floor(x / 9) + 1;
        const row = Math.floor(y / 16) + 1;
        return (column === cursor.column && row === cursor.row) || window.quendarium.cell(column, row).blink;
      };
      let differing = 0;
      for (let y = 0; y < a.height; ++y)
        for (let x = 0; x < a.width; ++x) {
          if (skipped(x, y)) continue;
          const p = (y * a.width + x) * 4;
          for (let k = 0; k < 3; ++k)
            if (Math.abs(a.data[p + k] - b.data[p + k]) > channel) { ++differing; break; }
        }
      return { differing };
    }, shot.toString('base64'), readFileSync(GOLDEN).toString('base64'), CHANNEL, CURSOR);
    assert.equal(result.size, undefined, `the picture is ${result.size}`);
    assert.ok(result.differing <= MOST_PIXELS, `${result.differing} pixels differ (at most ${MOST_PIXELS})`);
  } finally {
    await session.close();
  }
});

// The sixteen colours of the DOS console.
const DOS = ['000000', '0000aa', '00aa00', '00aaaa', 'aa0000', 'aa00aa', 'aa5500', 'aaaaaa',
  '555555', '5555ff', '55ff55', '55ffff', 'ff5555', 'ff55ff', 'ffff55', 'ffffff'];

// The colours drawn in the cell (column, row) of the canvas at one canvas pixel to a font pixel,
// as 'rrggbb' strings, black left out; and the same for its cursor's rows (the bottom of the cell).
function drawnIn(page, column, row) {
  return page.evaluate((column, row) => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData((column - 1) * 9, (row - 1) * 16, 9, 16).data;
    const all = new Set();
    const bottom = new Set();
    for (let p = 0; p < data.length; p += 4) {
      const rgb = [0, 1, 2].map((k) => data[p + k].toString(16).padStart(2, '0')).join('');
      if (rgb === '000000') continue;
      all.add(rgb);
      if (p / 4 >= 13 * 9) bottom.add(rgb);
    }
    return { all: [...all], bottom: [...bottom] };
  }, column, row);
}

test('every colour the game sets is drawn as the DOS console shows it', async () => {
  const session = await startSession();
  try {
    const page = await session.open('', { width: 720, height: 520 });
    await typeKeys(page, 'Enter');
    await waitForText(page, 'Please enter a choice:');
    await typeKeys(page, '8');
    await waitForText(page, 'Colours (difficulty): 1');
    // Three ON colours, each shown by a block, then the first one stepped through all it can be.
    await typeKeys(page, 'Space', 'Space');
    await waitForText(page, 'Colours (difficulty): 3');
    await typeKeys(page, 'Enter');
    await waitForText(page, '"ON" colour #1:');
    const seen = new Set();
    const look = async (column, row) => {
      const colour = await page.evaluate((c, r) => window.quendarium.cell(c, r).colour, column, row);
      const { all } = await drawnIn(page, column, row);
      assert.deepEqual(all, [DOS[colour]], `the cell (${column}, ${row}) in colour ${colour}`);
      seen.add(colour);
    };
    await look(1, 1);  // the light grey of the text
    await look(17, 5);
    for (let step = 0; step < 10; ++step) {
      const before = await page.evaluate(() => window.quendarium.cell(17, 5).colour);
      await typeKeys(page, 'Space');
      await waitFor(page, (b) => window.quendarium.cell(17, 5).colour !== b, before);
      await look(17, 5);
    }
    for (const i of [2, 3]) {
      await typeKeys(page, 'Enter');
      await waitForText(page, `"ON" colour #${i}:`);
      await look(17, 2 * i + 3);
    }
    // Dark grey is the colour of a light that is off, in the picture above; black is the ground.
    assert.deepEqual([...seen].sort((a, b) => a - b), [1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15]);
  } finally {
    await session.close();
  }
});

test('blinking text and the cursor show in one half of the blink, the text beside them in both', async () => {
  const session = await startSession();
  try {
    const page = await session.open('#code=AgZDcm9zcwGYSdSo', { width: 720, height: 520 });
    // The title's prompt: "Press" steady, "ENTER" blinking.
    await waitForText(page, 'Press ENTER to continue . . .');
    const halves = async (cells, times = 8) => {
      const shots = [];
      for (let i = 0; i < times; ++i) {
        shots.push(await Promise.all(cells.map(([column, row]) => drawnIn(page, column, row))));
        await new Promise((done) => setTimeout(done, 150));
      }
      return shots;
    };
    const title = await halves([[49, 25], [55, 25]]);
    assert.ok(title.every(([steady]) => steady.all.length === 1), 'Press shows throughout');
    assert.ok(title.some(([, blinking]) => blinking.all.length === 0), 'ENTER goes dark');
    assert.ok(title.some(([, blinking]) => blinking.all.length === 1), 'ENTER shows');
    // The board player's cursor after "MOVE? ": an underline in one half.
    await typeKeys(page, 'Enter');
    await waitForText(page, 'MOVE?');
    const board = await halves([[CURSOR.column, CURSOR.row]]);
    assert.ok(board.some(([cursor]) => cursor.bottom.length === 0), 'the cursor goes dark');
    assert.ok(board.some(([cursor]) => cursor.bottom.length === 1 && cursor.all.length === 1), 'the cursor shows, as an underline');
  } finally {
    await session.close();
  }
});

test('the cursor is the underline of font rows 13 and 14 of its cell, at every scale', async () => {
  const session = await startSession();
  try {
    // One canvas pixel to a font pixel, then two (a window twice as wide).
    for (const [width, scale] of [[720, 1], [1440, 2]]) {
      const page = await session.open('#code=AgZDcm9zcwGYSdSo', { width, height: 1000 });
      await typeKeys(page, 'Enter');
      await waitForText(page, 'MOVE?');
      assert.equal(await page.$eval('#screen', (c) => c.width), 720 * scale);
      // The pixel rows of the cursor's cell that hold any colour, and whether each is lit
      // across the whole cell, in the half of the blink where the cursor shows.
      const lit = () => page.evaluate((column, row, scale) => {
        const w = 9 * scale;
        const h = 16 * scale;
        const data = document.getElementById('screen').getContext('2d').getImageData((column - 1) * w, (row - 1) * h, w, h).data;
        const rows = [];
        for (let y = 0; y < h; ++y) {
          let count = 0;
          for (let x = 0; x < w; ++x) if (data[(y * w + x) * 4] || data[(y * w + x) * 4 + 1] || data[(y * w + x) * 4 + 2]) ++count;
          if (count) rows.push(count === w ? y : -y);
        }
        return rows;
      }, CURSOR.column, CURSOR.row, scale);
      let shown = [];
      for (let i = 0; i < 12 && shown.length === 0; ++i) {
        shown = await lit();
        if (shown.length === 0) await new Promise((done) => setTimeout(done, 100));
      }
      const underline = [];
      for (let y = 13 * scale; y < 15 * scale; ++y) underline.push(y);
      assert.deepEqual(shown, underline, `at ${scale} canvas pixels to a font pixel`);
      await page.close();
    }
  } finally {
    await session.close();
  }
});

// The canvas's pixels as base64, with the cells that blink and the cursor's cell blacked out.
function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const scale = canvas.width / 720;
    for (let y = 0; y < canvas.height; ++y)
      for (let x = 0; x < canvas.width; ++x) {
        const column = Math.floor(x / scale / 9) + 1;
        const row = Math.floor(y / scale / 16) + 1;
        if (window.quendarium.cell(column, row).blink || (column === 7 && row === 22)) data.fill(0, (y * canvas.width + x) * 4, (y * canvas.width + x) * 4 + 3);
      }
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, base64: btoa(text) };
  });
}

test('a screen drawn at one go at two canvas pixels to a font pixel is the screen at one, each pixel doubled', async () => {
  const session = await startSession();
  try {
    const shots = [];
    for (const deviceScaleFactor of [1, 2]) {
      const page = await session.browser.newPage();
      await page.setViewport({ width: 720, height: 520, deviceScaleFactor });
      await page.goto(session.url + '#code=AgZDcm9zcwGYSdSo');
      // The title, the first screen; then the board, a new screen; then a press's few cells.
      await waitForText(page, 'Press ENTER to continue . . .');
      const title = await canvasPixels(page);
      await typeKeys(page, 'Enter');
      await waitForText(page, 'MOVE?');
      const board = await canvasPixels(page);
      shots.push({ title, board });
      await page.close();
    }
    for (const screen of ['title', 'board']) {
      const [one, two] = shots.map((shot) => shot[screen]);
      assert.deepEqual([one.width, one.height, two.width, two.height], [720, 400, 1440, 800]);
      const a = Buffer.from(one.base64, 'base64');
      const b = Buffer.from(two.base64, 'base64');
      let differing = 0;
      for (let y = 0; y < 800; ++y)
        for (let x = 0; x < 1440; ++x)
          if (b.readUInt32LE((y * 1440 + x) * 4) !== a.readUInt32LE((Math.floor(y / 2) * 720 + Math.floor(x / 2)) * 4)) ++differing;
      assert.equal(differing, 0, `the ${screen}: pixels differing`);
    }
  } finally {
    await session.close();
  }
});
