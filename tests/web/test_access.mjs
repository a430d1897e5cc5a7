// The page for a player without a mouse or without sight, or one who asked for less motion: the
// screen's text in the accessibility tree a screen reader reads (each light named with its state,
// what a key changed said politely, the Sound button's one state), Tab between the screen and the
// page's controls with Enter and Space pressing them, each overlay's button taking the focus, and
// a screen that neither blinks nor shows a blinking cursor under prefers-reduced-motion.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSession, waitForText, waitFor, typeKeys, rows } from './lib.mjs';

const session = await startSession();
test.after(() => session.close());
// A test that fails leaves no tab behind to hold the game from the next one.
test.afterEach(async () => {
  for (const page of await session.browser.pages()) if (page.url() !== 'about:blank') await page.close();
});

// The text of every node of the accessibility tree, in order, and the nodes themselves.
function flatten(node, out = []) {
  if (!node) return out;
  out.push(node);
  for (const child of node.children || []) flatten(child, out);
  return out;
}
async function tree(page) {
  return flatten(await page.accessibility.snapshot());
}
async function treeText(page) {
  return (await tree(page)).filter((node) => node.role === 'StaticText').map((node) => node.name);
}
const settle = (page) => page.evaluate(() => new Promise((done) => setTimeout(done, 300)));

// The default ON colours of the lights (light blue, light red, yellow) and the off colour.
const STATES = { 8: 'off', 9: 'colour 1', 12: 'colour 2', 14: 'colour 3' };
function shownLights(page) {
  return page.evaluate(() => {
    const named = [];
    for (let i = 0; i < 25; ++i) {
      const cell = window.quendarium.cell(26 + 6 * (i % 5), 8 + 2 * Math.floor(i / 5));
      named.push([cell.ch, cell.colour]);
    }
    return named;
  });
}

test('a screen reader reads the screen\'s text, each light by name and state, and hears what a key changed', async () => {
  const page = await session.open('#day=2026-12-26');
  await waitForText(page, 'Press ENTER');
  await settle(page);
  const title = await treeText(page);
  assert.ok(title.includes('QUENDARIUM'), 'the title in the tree: ' + title.join(' | '));
  assert.ok(title.some((text) => text.startsWith('Press ENTER to continue')));
  await typeKeys(page, 'Enter');
  await waitForText(page, 'MOVE?');
  await settle(page);
  // A new screen is said whole: its rows in order, the lights by name.
  const first = await page.$eval('#said', (region) => region.textContent);
  const rowOne = (await rows(page))[0].trim().split(/\s{2,}/)[0];
  assert.ok(first.startsWith(rowOne) && first.includes('A off') && first.endsWith('MOVE?'), 'the board said: ' + first);
  // Three ON colours: every light in the tree with the state the screen shows in its colour.
  let last = '';
  let before = [];
  for (const key of ['', 'm', 'h', 'h']) {
    if (key) {
      await typeKeys(page, key);
      await waitFor(page, (k) => window.quendarium.rows()[18].includes('LAST MOVE:  ' + k), key.toUpperCase());
    }
    await settle(page);
    const text = await treeText(page);
    const wanted = (await shownLights(page)).map(([letter, colour]) => `${letter} ${STATES[colour]}`);
    assert.deepEqual(text.filter((t) => /^[A-Y] (off|colour [123])$/.test(t)), wanted, `after ${key || 'the start'}`);
    if (key === 'h') assert.ok(wanted.some((name) => / colour [23]$/.test(name)), 'a light past its first ON colour');
    // The frame and the bars are not read.
    assert.ok(!text.some((t) => /[\u2500-\u259f]/.test(t)), 'no drawing characters are read');
    if (key) {
      // What the press changed, said once the screen stands still: the lights it moved, the last move.
      const said = await page.$eval('#said', (region) => [region.getAttribute('aria-live'), region.textContent]);
      assert.equal(said[0], 'polite');
      const letter = key.toUpperCase();
      const moved = wanted.filter((name, i) => name !== before[i]);
      assert.deepEqual(said[1].split('. ').filter((t) => /^[A-Y] (off|colour [123])$/.test(t)), moved, `said after ${key}: ${said[1]}`);
      // The last move is said where it changed.
      assert.equal(said[1].includes('LAST MOVE: ' + letter), key !== last, `said after ${key}: ${said[1]}`);
      last = key;
    }
    before = wanted;
  }
  await page.close();
});

test('the Sound button says its one state once', async () => {
  const page = await session.open();
  const sound = async () => (await tree(page)).filter((node) => node.role === 'button' && /^Sound/.test(node.name));
  for (const wanted of ['Sound: on', 'Sound: off', 'Sound: on']) {
    const buttons = await sound();
    assert.equal(buttons.length, 1);
    assert.equal(buttons[0].name, wanted);
    assert.equal(buttons[0].pressed, undefined, 'no second state beside the one in its name');
    assert.equal(buttons[0].checked, undefined);
    await page.click('#mute');
  }
  await page.close();
});

test('the keyboard alone: Tab goes between the screen and every control, Enter and Space press them', async () => {
  const page = await session.open();
  await waitForText(page, 'Press ENTER');
  await waitFor(page, () => document.getElementById('boards').options.length > 0);
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  // The screen has the focus from the start; forward from it the bar's controls (the phone's
  // hidden line is not among them), and on round to the screen again: no control holds the focus.
  assert.equal(await focused(), 'screen');
  const order = [];
  for (let i = 0; i < 8; ++i) {
    await typeKeys(page, 'Tab');
    order.push(await focused());
  }
  const round = order.indexOf('screen');
  assert.ok(round > 0, 'Tab comes round to the screen: ' + order.join(' '));
  assert.deepEqual(order.slice(0, round).filter((id) => id !== 'BODY'), ['mute', 'add', 'boards', 'download']);
  // Enter and Space press the Sound button, which keeps the focus; the game gets neither.
  await page.focus('#mute');
  const before = await page.$eval('#mute', (b) => b.textContent);
  const other = before === 'Sound: on' ? 'Sound: off' : 'Sound: on';
  await typeKeys(page, 'Enter');
  assert.equal(await page.$eval('#mute', (b) => b.textContent), other);
  await typeKeys(page, ' ');
  assert.equal(await page.$eval('#mute', (b) => b.textContent), before);
  assert.equal(await focused(), 'mute');
  await settle(page);
  assert.ok((await rows(page))[24].includes('Press ENTER'), 'the game got no key');
  // Enter on "Add a board…" opens the file chooser (the file field is clicked).
  await page.$eval('#picker', (field) => field.addEventListener('click', (event) => {
    window.chosen = true;
    event.preventDefault();
  }));
  await page.focus('#add');
  await typeKeys(page, 'Enter');
  await waitFor(page, () => window.chosen === true);
  // Back to the screen, whose keys are the game's again.
  await page.focus('#mute');
  await page.keyboard.down('Shift');
  await typeKeys(page, 'Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(), 'screen');
  await typeKeys(page, 'Enter');
  await waitForText(page, 'Please enter a choice:');
  // A letter typed with a button focused is still the game's.
  await page.focus('#mute');
  await typeKeys(page, '7');
  await waitForText(page, 'HIGH SCORES FOR');
  await page.close();
});

test('each overlay\'s button takes the focus, the page behind cannot be reached, and Enter presses it', async () => {
  // The farewell: 0 quits, Play again starts a new game.
  const page = await session.open();
  await typeKeys(page, 'Enter');
  await waitForText(page, 'Please enter a choice:');
  await typeKeys(page, '0');
  await waitForText(page, 'Press ENTER');
  await typeKeys(page, 'Enter');
  await waitFor(page, () => !document.getElementById('farewell').hidden);
  const state = () => page.evaluate(() => ({
    focus: document.activeElement.id,
    behind: ['screen', 'bar', 'notes'].every((id) => document.getElementById(id).closest('[inert]') !== null),
  }));
  await waitFor(page, () => document.activeElement.id === 'again');
  assert.deepEqual(await state(), { focus: 'again', behind: true });
  // Tab leaves the button (for the browser's own controls) and comes back to it: never into
  // what is behind.
  for (let i = 0; i < 3; ++i) {
    await typeKeys(page, 'Tab');
    assert.ok(['again', ''].includes(await page.evaluate(() => document.activeElement.id)));
  }
  await page.focus('#again');
  await Promise.all([page.waitForNavigation(), typeKeys(page, 'Enter')]);
  await waitForText(page, 'Press ENTER');
  assert.equal(await page.evaluate(() => document.getElementById('screen').inert), false);
  await page.close();

  // A damaged link's refusal: Space plays without the link.
  const refused = await session.open('#code=AAAA');
  await waitFor(refused, () => document.activeElement.id === 'refusal-play');
  await Promise.all([refused.waitForNavigation(), typeKeys(refused, ' ')]);
  await waitForText(refused, 'Press ENTER');
  await refused.close();

  // The other-tab notice, and the notice of the tab the game was taken from.
  const first = await session.open();
  await waitForText(first, 'Press ENTER');
  const second = await session.open('', { wait: false });
  await waitFor(second, () => !document.getElementById('elsewhere').hidden, undefined, 5000);
  await waitFor(second, () => document.activeElement.id === 'play-here');
  await typeKeys(second, 'Enter');
  await waitForText(second, 'Press ENTER');
  // Once the game starts here the screen has the keys again.
  await waitFor(second, () => document.activeElement.id === 'screen' && !document.getElementById('screen').inert);
  await typeKeys(second, 'Enter');
  await waitForText(second, 'Please enter a choice:');
  await waitFor(first, () => document.activeElement.id === 'taken-back');
  await first.close();
  await second.close();
});

test('with less motion asked for, nothing blinks: the blinking text stands in its bright colour, the cursor still', async () => {
  // The pictures of the whole canvas a few times over 1.3 s (the blink is 2 Hz), as digests.
  const pictures = (page) => page.evaluate(async () => {
    const canvas = document.getElementById('screen');
    const seen = new Set();
    for (let i = 0; i < 6; ++i) {
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let digest = 0;
      for (let k = 0; k < data.length; k += 4) digest = (digest * 31 + data[k] + data[k + 1] * 7 + data[k + 2] * 13) | 0;
      seen.add(digest);
      await new Promise((done) => setTimeout(done, 260));
    }
    return seen.size;
  });
  // The colours of the ink of one cell (column, row), as "#rrggbb" strings.
  const inkOf = (page, column, row) => page.evaluate(([c, r]) => {
    const canvas = document.getElementById('screen');
    const w = canvas.width / 80;
    const h = canvas.height / 25;
    const data = canvas.getContext('2d').getImageData((c - 1) * w, (r - 1) * h, w, h).data;
    const inks = new Set();
    for (let k = 0; k < data.length; k += 4)
      if (data[k] || data[k + 1] || data[k + 2]) inks.add('#' + [data[k], data[k + 1], data[k + 2]].map((v) => v.toString(16).padStart(2, '0')).join(''));
    return [...inks];
  }, [column, row]);
  const fontShown = (page) => waitFor(page, () => performance.getEntriesByName('quendarium-present').length > 0);

  // As it comes, "Press ENTER"'s ENTER blinks: the pictures differ.
  const moving = await session.open();
  await waitForText(moving, 'Press ENTER');
  await fontShown(moving);
  assert.ok(await pictures(moving) > 1, 'the blink shows in the pictures');
  await moving.close();

  const still = await session.open('', { before: (page) => page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]) });
  await waitForText(still, 'Press ENTER');
  await fontShown(still);
  assert.deepEqual(await still.evaluate(() => window.quendarium.cell(55, 25)), { ch: 'E', colour: 7, blink: true });
  assert.equal(await pictures(still), 1, 'the title stands still');
  assert.deepEqual(await inkOf(still, 55, 25), ['#ffffff'], 'ENTER in the bright colour of its light grey');
  // The menu's prompt with its cursor: still too.
  await typeKeys(still, 'Enter');
  await waitForText(still, 'Please enter a choice:');
  assert.equal(await pictures(still), 1, 'the cursor does not blink');
  // The wish changed while the page is open: the blink comes back.
  await still.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
  assert.ok(await pictures(still) > 1, 'the cursor blinks again');
  await still.close();
});
