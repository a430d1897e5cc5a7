// The page on a phone's browser (a mobile viewport: its layout as wide as the phone, three pixels
// to a CSS pixel, touch): held upright the whole 80 x 25 screen fits, with the note that sideways
// is larger, and every column takes a tap; turned back sideways the page is not left zoomed; with
// the phone's keyboard up the screen keeps a legible size; a tap anywhere in a light's box presses
// it. With $QUENDARIUM_SHOTS set, the pictures of the upright phone and of the keyboard up are
// written to that folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { startSession, waitForText, waitFor, typeKeys, clickCell } from './lib.mjs';

const session = await startSession();
test.after(() => session.close());
test.afterEach(async () => {
  for (const page of await session.browser.pages()) if (page.url() !== 'about:blank') await page.close();
});

const settled = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 50)))));

// Where the screen is, how wide the layout is, and whether the page is zoomed or wider than it.
function layout(page) {
  return page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    const html = document.documentElement;
    return {
      left: box.left, right: box.right, top: box.top, bottom: box.bottom, width: box.width, height: box.height,
      window: html.clientWidth, windowHeight: html.clientHeight, scroll: html.scrollWidth,
      zoom: window.visualViewport ? window.visualViewport.scale : 1,
      note: getComputedStyle(document.getElementById('turn')).display,
    };
  });
}

async function shot(page, name) {
  if (process.env.QUENDARIUM_SHOTS) await page.screenshot({ path: join(process.env.QUENDARIUM_SHOTS, name) });
}

test('held upright the whole screen fits and takes taps in every column; turned sideways, nothing is zoomed', async () => {
  const page = await session.open('', { width: 390, height: 844, mobile: true });
  await waitForText(page, 'Press ENTER');
  await settled(page);
  let at = await layout(page);
  assert.ok(at.left >= 0 && at.right <= at.window + 0.5 && at.window === 390, `upright: the screen spans ${at.left}..${at.right} of ${at.window}`);
  assert.ok(at.scroll <= at.window, `nothing wider than the phone (${at.scroll})`);
  assert.equal(at.zoom, 1);
  assert.ok(Math.abs(at.width / at.height - 720 / 400) < 0.02, 'the 80 x 25 shape');
  assert.equal(at.note, 'block', 'the note that sideways is larger');
  await shot(page, 'phone-upright-title.png');
  // The first column and the last take taps: the menu's digits, and the Enter prompt's end.
  await clickCell(page, 80, 25, true);
  await waitForText(page, 'Please enter a choice:');
  await shot(page, 'phone-upright-menu.png');
  await clickCell(page, 1, 16, true);
  await waitForText(page, 'HIGH SCORES FOR');
  await typeKeys(page, 'Enter');
  await waitForText(page, 'Please enter a choice:');
  await clickCell(page, 1, 6, true);
  await waitForText(page, 'MOVE?');
  await settled(page);
  await shot(page, 'phone-upright-board.png');
  // Turned sideways: the screen as large as the phone's height allows, the page not zoomed.
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
  await settled(page);
  at = await layout(page);
  assert.equal(at.zoom, 1, 'not left zoomed');
  assert.ok(at.width >= 500 && at.left >= 0 && at.right <= 844 && at.scroll <= 844, `sideways: ${JSON.stringify(at)}`);
  assert.equal(at.note, 'none');
  // And upright again.
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false });
  await settled(page);
  at = await layout(page);
  assert.ok(at.zoom === 1 && at.left >= 0 && at.right <= 390.5, `upright again: ${JSON.stringify(at)}`);
});

test('with the phone\'s keyboard up the screen takes the whole height, the bar below it', async () => {
  const page = await session.open('', { width: 844, height: 390, mobile: true });
  await waitForText(page, 'Press ENTER');
  await page.tap('#keyboard');
  // The keyboard takes most of the window.
  await page.setViewport({ width: 844, height: 180, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
  await settled(page);
  const at = await layout(page);
  await shot(page, 'phone-keyboard-up.png');
  assert.ok(at.top >= 0 && at.bottom <= 180.5 && at.height >= 179, `the screen spans rows ${at.top}..${at.bottom} of 180`);
  assert.ok(at.width >= 320 && at.right <= 844, `${at.width} wide`);
  assert.equal(at.zoom, 1);
  assert.ok(await page.$eval('#bar', (bar) => bar.getBoundingClientRect().top) >= at.bottom - 0.5, 'the bar below the screen');
  // The keyboard stays up, and what it types goes to the game.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  await typeKeys(page, 'Enter');
  await waitForText(page, 'Please enter a choice:');
});

test('a tap anywhere in a light\'s box presses it: its three cells and the blank row beneath', async () => {
  const page = await session.open('#code=AgZDcm9zcwGYSdSo', { width: 844, height: 390, mobile: true });
  await typeKeys(page, 'Enter');
  await waitForText(page, 'MOVE?');
  // G's cells are columns 31..33 of row 10; beneath them row 11. The taps land near the box's edges.
  const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width / 80, h: r.height / 25 }; });
  const taps = [
    ['G', 31, 10, 0.1, 0.1], ['G', 33, 10, 0.9, 0.5], ['G', 31, 11, 0.1, 0.9], ['G', 33, 11, 0.9, 0.9],
    ['S', 44, 15, 0.5, 0.5], ['Y', 50, 17, 0.5, 0.8],
  ];
  for (const [letter, column, row, dx, dy] of taps) {
    const before = await page.evaluate(() => window.quendarium.rows()[18]);
    await page.touchscreen.tap(box.x + (column - 1 + dx) * box.w, box.y + (row - 1 + dy) * box.h);
    await waitFor(page, ([l, b]) => window.quendarium.rows()[18].includes('LAST MOVE:  ' + l) &&
      window.quendarium.rows()[2] !== b, [letter, before]);
  }
  // Beside the boxes (the row above the first lights, the gap between two lights): nothing.
  const moves = await page.evaluate(() => window.quendarium.rows()[2]);
  await clickCell(page, 26, 7, true);
  await clickCell(page, 29, 9, true);
  await typeKeys(page, 'b');
  await waitFor(page, () => window.quendarium.rows()[18].includes('LAST MOVE:  B'));
  const used = (text) => Number(/Moves Used:\s*(\d+)/.exec(text)[1]);
  assert.equal(used(await page.evaluate(() => window.quendarium.rows()[2])), used(moves) + 1, 'only the key pressed a light');
});
