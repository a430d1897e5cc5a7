// The light numbers on the page: switched on in the settings editor, a lit light is drawn on the
// canvas with its colour's number on either side of its letter, the same glyph as the number the
// designer's depth shows, and an off light keeps its bars.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSession, waitForText, waitFor, typeKeys, typeText } from './lib.mjs';

// The lit pixels of the cell (column, row) on the canvas, as a string of 0s and 1s: the glyph's
// shape whatever its colour.
function shape(page, column, row) {
  return page.evaluate((c, r) => {
    const canvas = document.getElementById('screen');
    const width = canvas.width / 80, height = canvas.height / 25;
    const data = canvas.getContext('2d').getImageData((c - 1) * width, (r - 1) * height, width, height).data;
    let bits = '';
    for (let p = 0; p < data.length; p += 4) bits += data[p] + data[p + 1] + data[p + 2] > 0 ? '1' : '0';
    return bits;
  }, column, row);
}

test('the lit lights show their colour\'s number on the canvas once the option is on', async () => {
  const session = await startSession();
  try {
    const page = await session.open();
    await typeKeys(page, 'Enter');
    await waitForText(page, 'Please enter a choice:');
    await typeText(page, '8');
    await waitForText(page, 'Press SPACE to change an option');
    await typeText(page, '\r\r\r\r\r');
    await waitForText(page, 'Colour numbers on the lit lights: No');
    await typeText(page, ' \r');
    await waitForText(page, 'Settings saved.');
    await waitForText(page, 'Please enter a choice:');
    await typeText(page, '3');
    await waitForText(page, 'Please Enter the filename of your board:');
    await typeText(page, 'Lamp\rLamp\r');
    await waitForText(page, 'MOVE?');
    await typeText(page, 'a');
    await waitFor(page, () => window.quendarium.rows()[1].slice(66, 67) === '1');
    const rows = await page.evaluate(() => window.quendarium.rows());
    assert.equal(rows[7].slice(24, 39), '1A1   1B1   \u258cC\u2590');
    assert.equal(rows[9].slice(24, 33), '1F1   \u258cG\u2590');
    assert.equal(rows[1].slice(66, 67), '1', 'the depth beside the board');
    // The canvas draws the digit's glyph in the light's outer cells, not a bar.
    const digit = await shape(page, 67, 2);
    assert.match(digit, /1/);
    assert.equal(await shape(page, 25, 8), digit);
    assert.equal(await shape(page, 27, 8), digit);
    const bar = await shape(page, 25, 10 + 2);  // K, off
    assert.notEqual(bar, digit);
    assert.match(bar, /1/);
  } finally {
    await session.close();
  }
});
