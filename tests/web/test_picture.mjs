// The page's picture: the canvas of the board player on a coded board, at one canvas pixel to a
// font pixel (720 x 400), set against tests/web/pictures/board.png. The cells that blink and the
// cursor's cell are left out (their half of the blink is a matter of when the shot is taken).
// Tolerance: a pixel differs when a channel differs by more than 32 of 255, and at most 100 of the
// 288 000 pixels (0.035 %) may differ: the glyphs are bitmaps drawn at their own size, so a
// faithful page differs in none, and one colour of the palette changed already moves ~1000. QUENDARIUM_UPDATE_PICTURES=1 writes the picture anew.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startSession, sourceDir, waitForText, typeKeys } from './lib.mjs';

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
