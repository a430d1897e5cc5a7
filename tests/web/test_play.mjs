// Playing in the page: the title and the menu, the read-only view of the cells, a level of the
// normal game solved by keys and the next by clicks, a practice game by its hints, clicks near a
// cell's edges, and clicks and keys that come while the game is busy.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSession, waitForText, waitFor, typeKeys, typeText, clickCell, rows, lights, lightCell, solveOneColour } from './lib.mjs';

const session = await startSession();
test.after(() => session.close());

test('the title, then the menu, and the view of the cells as the page promises it', async () => {
  const page = await session.open();
  await waitForText(page, 'Press ENTER to continue . . .');
  const title = await rows(page);
  assert.equal(title.length, 25);
  assert.ok(title.every((row) => row.length === 80));
  assert.equal(title[8].trim(), 'QUENDARIUM');
  assert.deepEqual(await page.evaluate(() => window.quendarium.cell(32, 9)), { ch: 'Q', colour: 10, blink: false });
  // The prompt's ENTER blinks, in light grey.
  assert.deepEqual(await page.evaluate(() => [window.quendarium.cell(49, 25), window.quendarium.cell(55, 25)]),
    [{ ch: 'P', colour: 7, blink: false }, { ch: 'E', colour: 7, blink: true }]);
  // Outside the screen there is no cell; the view cannot be replaced or changed.
  assert.deepEqual(await page.evaluate(() => [[0, 1], [81, 1], [1, 0], [1, 26], [1.5, 1], ['1', 1]]
    .map(([c, r]) => window.quendarium.cell(c, r) === undefined)), [true, true, true, true, true, true]);
  assert.equal(await page.evaluate(() => {
    window.quendarium = null;
    try { window.quendarium.rows = null; } catch (error) { /* frozen */ }
    return typeof window.quendarium.rows;
  }), 'function');
  // A click on "Press ENTER" goes on, as Enter does.
  await clickCell(page, 55, 25);
  await waitForText(page, 'Please enter a choice:');
  const menu = await rows(page);
  assert.equal(menu[0].trim(), 'MAIN MENU');
  assert.equal(menu[3].trimEnd(), '1 - Play a normal game of QUENDARIUM!');
  assert.equal(menu[19].trimEnd(), '0 - Quit to DOS');
  // Keys the game never sees leave the menu as it was; 7 shows the top ten.
  await typeKeys(page, 'ArrowUp', 'F1', '9');
  await typeKeys(page, '7');
  await waitForText(page, 'HIGH SCORES FOR');
  await page.close();
});

test('a level of the normal game solved by keys, the next one by clicks', async () => {
  const page = await session.open();
  await typeKeys(page, 'Enter');
  await waitForText(page, 'Please enter a choice:');
  await typeKeys(page, '1');
  await waitForText(page, 'Level: 1');
  await waitForText(page, 'MOVE?');
  const first = solveOneColour(await lights(page));
  assert.ok(first && first.length > 0, 'the first level can be solved');
  // Upper case presses too.
  for (const letter of first) await typeKeys(page, letter.toUpperCase());
  await waitForText(page, 'Level: 2', 15000);
  await waitFor(page, () => window.quendarium.rows()[21].startsWith('MOVE?'), undefined, 15000);
  const second = solveOneColour(await lights(page));
  assert.ok(second && second.length > 0);
  for (const [i, letter] of second.entries()) {
    const { column, row } = lightCell(letter.charCodeAt(0) - 97);
    await clickCell(page, column, row);
    // Each click is taken before the next (the last one ends the level).
    if (i + 1 < second.length)
      await waitFor(page, (l) => window.quendarium.rows()[18].includes('LAST MOVE:  ' + l), letter.toUpperCase());
  }
  await waitForText(page, 'Level: 3', 15000);
  await page.close();
});

test('a practice game: the hint is followed until the board is solved', async () => {
  const page = await session.open();
  await typeKeys(page, 'Enter');
  await waitForText(page, 'Please enter a choice:');
  // A click on the text of a menu line chooses it.
  await clickCell(page, 5, 6);
  await waitForText(page, 'Hint:');
  await waitForText(page, 'MOVE?');
  // Each hint is the next press back, the last one solving the board (level 1: one press).
  for (let i = 0; i < 3 && !(await rows(page))[0].includes('Level: 2'); ++i) {
    const hint = (await rows(page)).join('\n').match(/Hint:\s+([A-Y])/);
    assert.ok(hint, 'a hint shows');
    const moves = (await rows(page))[18];
    await typeKeys(page, hint[1].toLowerCase());
    await waitFor(page, (before) => window.quendarium.rows()[18] !== before || window.quendarium.rows()[0].includes('Level: 2'), moves);
  }
  await waitForText(page, 'Level: 2', 15000);
  assert.deepEqual(await lights(page).then((on) => on.some((x) => x)), true, 'the next level is scrambled');
  await waitForText(page, 'MOVE?');
  await typeKeys(page, 'z');
  await waitForText(page, 'Press ENTER to continue . . .');
  await page.close();
});

test('a click anywhere in a cell is that cell\'s, to its right and bottom edges', async () => {
  const page = await session.open('#code=AgZDcm9zcwGYSdSo');
  await typeKeys(page, 'Enter');
  await waitForText(page, 'MOVE?');
  // Light A is the three cells of columns 25 to 27 on row 8; G those of 31 to 33 on row 10.
  const cases = [
    { column: 24, row: 8, within: [0.95, 0.95], move: null },  // just left of A
    { column: 27, row: 8, within: [0.95, 0.95], move: 'A' },   // A's last cell, bottom right
    { column: 28, row: 8, within: [0.05, 0.5], move: null },   // just right of A
    { column: 25, row: 8, within: [0.05, 0.05], move: 'A' },   // A's first cell, top left
    { column: 33, row: 10, within: [0.9, 0.5], move: 'G' },
    { column: 32, row: 9, within: [0.5, 0.95], move: 'B' },    // the blank row beneath B: B's box
    { column: 34, row: 10, within: [0.05, 0.5], move: null },  // just right of G
  ];
  for (const { column, row, within, move } of cases) {
    const before = (await rows(page))[18];
    await clickCell(page, column, row, false, within);
    if (move) {
      await waitFor(page, (m) => window.quendarium.rows()[18].includes('LAST MOVE:  ' + m), move);
      // Pressed again, the light is back as it was: the next case starts from the same board.
      await clickCell(page, column, row);
      await waitFor(page, () => window.quendarium.rows()[21].startsWith('MOVE?'));
    } else {
      await new Promise((done) => setTimeout(done, 200));
      assert.equal((await rows(page))[18], before, `a click at (${column}, ${row}) presses nothing`);
    }
  }
  await page.close();
});

test('a click and a key made while the game is busy: the click is passed over, the key is kept', async () => {
  // The board player's win holds the screen for a moment before it asks the champion's name:
  // a click, then keys, typed then, are a click passed over and the start of the name.
  const page = await session.open('#code=AgZDcm9zcwGYSdSo');
  await typeKeys(page, 'Enter');
  await waitForText(page, 'MOVE?');
  for (const key of ['a', 'g']) {
    await typeKeys(page, key);
    await waitFor(page, (k) => window.quendarium.rows()[18].includes('LAST MOVE:  ' + k), key.toUpperCase());
  }
  await typeKeys(page, 'm');
  await waitForText(page, 'You have completed this test!');
  await clickCell(page, 40, 3);
  await typeText(page, 'Ann');
  await waitForText(page, 'Please Enter your name, oh brave one: Ann', 5000);
  await page.close();
  // A practice level solved holds the screen before the next is scrambled: a click made then,
  // even on a light, presses nothing once the next level is up. A click that a loaded machine
  // delivers only after the hold proves nothing, and the level is played again.
  let judged = false;
  for (let attempt = 0; attempt < 3 && !judged; ++attempt) {
    const practice = await session.open();
    await typeKeys(practice, 'Enter');
    await waitForText(practice, 'Please enter a choice:');
    await typeKeys(practice, '2');
    await waitForText(practice, 'MOVE?');
    const hint = (await rows(practice)).join('\n').match(/Hint:\s+([A-Y])/);
    await typeKeys(practice, hint[1].toLowerCase());
    await waitForText(practice, 'Success!  We will proceed to greater challenges . . .');
    const { column, row } = lightCell(0);
    await clickCell(practice, column, row);
    judged = (await rows(practice)).join('\n').includes('Success!  We will proceed');
    await waitFor(practice, () => window.quendarium.rows()[21].startsWith('MOVE?'), undefined, 5000);
    await new Promise((done) => setTimeout(done, 300));
    if (judged) {
      assert.ok(!(await rows(practice))[18].includes('LAST MOVE:  A'), 'the click of the busy time pressed nothing');
    }
    await practice.close();
  }
  assert.ok(judged, 'no click landed while the level was held');
});

test('typed lines take Backspace, Escape leaves a name prompt, and letters arrive either case', async () => {
  const page = await session.open();
  await typeKeys(page, 'Enter');
  await waitForText(page, 'Please enter a choice:');
  await typeKeys(page, '5');
  await waitForText(page, 'Please Enter the filename of the board you wish to load:');
  await typeText(page, 'AbC');
  await typeKeys(page, 'Backspace');
  await waitFor(page, () => window.quendarium.rows()[21].trimEnd().endsWith('load: Ab'));
  await typeKeys(page, 'Escape');
  await waitForText(page, 'Please enter a choice:');
  await page.close();
});

test('on a phone held sideways the screen fills the width, keeps its shape, and leaves the bar in view', async () => {
  // The title, and the board player with the board's link below the screen.
  for (const [hash, wanted] of [['', 'Press ENTER'], ['#code=AgZDcm9zcwGYSdSo', 'MOVE?']]) {
    const page = await session.open(hash, { width: 844, height: 390, touch: true });
    if (hash) {
      await typeKeys(page, 'Enter');
      await waitFor(page, () => !document.getElementById('link').hidden);
    }
    await waitForText(page, wanted);
    // The page settles its layout in the frame after a change.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
    const bar = await page.$eval('#bar', (b) => b.getBoundingClientRect().bottom);
    assert.ok(box[2] >= 500, `${hash || 'the title'}: the screen is ${box[2]} pixels wide`);
    assert.ok(Math.abs(box[2] / box[3] - 720 / 400) < 0.02, `${hash || 'the title'}: the 80 x 25 shape`);
    assert.ok(box[0] >= 0 && box[0] + box[2] <= 844 && bar <= 390, `${hash || 'the title'}: all of it in the window (the bar ends at ${bar})`);
    assert.equal(await page.$eval('#turn', (note) => getComputedStyle(note).display), 'none');
    if (!hash) {
      // A tap is a click: at "Press ENTER" it goes on to the menu, on a menu line it chooses it.
      await clickCell(page, 55, 25, true);
      await waitForText(page, 'Please enter a choice:');
      await clickCell(page, 10, 16, true);
      await waitForText(page, 'HIGH SCORES FOR');
    }
    await page.close();
  }
});

test('a phone held upright is told that sideways the screen is larger', async () => {
  const page = await session.open('', { width: 390, height: 844, touch: true });
  assert.equal(await page.$eval('#turn', (note) => getComputedStyle(note).display), 'block');
  await page.close();
});

test('a phone\'s own keyboard: the Keyboard button brings it up, and what it types goes to the game', async () => {
  // A computer has a keyboard of its own: no button.
  const computer = await session.open();
  assert.equal(await computer.$eval('#keyboard', (b) => getComputedStyle(b).display), 'none');
  await computer.close();
  const page = await session.open('', { width: 844, height: 390, touch: true });
  await waitForText(page, 'Press ENTER to continue . . .');
  await page.tap('#keyboard');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  // A phone's keyboard puts text into the line, a new line for Enter, a deletion for Backspace.
  const edit = (inputType) => page.$eval('#typing', (line, type) =>
    line.dispatchEvent(new InputEvent('beforeinput', { inputType: type, bubbles: true, cancelable: true })), inputType);
  await edit('insertLineBreak');
  await waitForText(page, 'Please enter a choice:');
  await page.keyboard.sendCharacter('5');
  await waitForText(page, 'Please Enter the filename of the board you wish to load:');
  await page.keyboard.sendCharacter('Ab');
  await waitFor(page, () => window.quendarium.rows()[21].trimEnd().endsWith('load: Ab'));
  await edit('deleteContentBackward');
  await waitFor(page, () => window.quendarium.rows()[21].trimEnd().endsWith('load: A'));
  assert.equal(await page.$eval('#typing', (line) => line.value), '', 'the line stays empty');
  // A tap on the screen leaves the keyboard up (below the board listing: a tap on a board there
  // would choose it).
  await clickCell(page, 40, 20, true);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  // Where it gives key events, they go to the game as the computer's keys do.
  await typeKeys(page, 'Escape');
  await waitForText(page, 'Please enter a choice:');
  await page.close();
});
