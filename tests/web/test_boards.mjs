// Boards in the page: the sample boards of the first start, kept in the browser's storage; one
// designed (a sample's name asked about, a press taken back), saved and played back, with the
// link of its code; added from a file (picker or drop) and downloaded, byte for byte; a code
// link, a damaged one, a day link and its result line; a
// save kept when the tab is closed straight after it; one tab playing at a time.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, existsSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startSession, sourceDir, waitForText, waitFor, typeKeys, typeText, clickCell, rows, lights, solveOneColour } from './lib.mjs';

const boards = join(sourceDir, 'tests', 'fixtures', 'boards');
const CROSS = 'AgZDcm9zcwGYSdSo';
// The boards that the page's first start in a browser puts in.
const SAMPLES = ['1twins.brd', '2five.brd', '3ring.brd', '4frame.brd', '5diamond.brd', '6goblet.brd'];

function keptBoards(page) {
  return page.evaluate(() => Module.FS.readdir('/quendarium').filter((n) => n.endsWith('.brd')).sort());
}

function fileOf(page, name) {
  return page.evaluate((n) => Array.from(Module.FS.readFile('/quendarium/' + n)), name).then((b) => Buffer.from(b));
}

async function toMenu(page) {
  await waitForText(page, 'Press ENTER to continue . . .');
  await typeKeys(page, 'Enter');
  await waitForText(page, 'Please enter a choice:');
}

test('a board designed and saved offers its link, and plays back from its file', async () => {
  const session = await startSession();
  try {
    const page = await session.open();
    await toMenu(page);
    await typeKeys(page, '3');
    await waitForText(page, 'Please Enter the filename of your board:');
    // A sample's name, in another case: what it holds is said, and n goes back to the name.
    const twins = await fileOf(page, '1twins.brd');
    await typeText(page, '1TWINS\r');
    await waitForText(page, '1twins.brd is taken.  Replace it? (y/n)');
    await waitForText(page, 'It holds "Start here: two crosses".');
    await waitForText(page, 'Nobody has solved it yet.');
    await typeKeys(page, 'n');
    await waitFor(page, () => window.quendarium.rows()[21].trimEnd() === 'Please Enter the filename of your board:');
    assert.deepEqual(await fileOf(page, '1twins.brd'), twins);
    await typeText(page, 'mine\r');
    await waitForText(page, 'Please Enter the title of your board:');
    await typeText(page, 'My board\r');
    await waitForText(page, 'MOVE?');
    // Backspace takes the press of M back off the design.
    for (const [key, last] of [['a', 'A'], ['g', 'G'], ['m', 'M'], ['Backspace', 'G']]) {
      await typeKeys(page, key);
      await waitFor(page, (k) => window.quendarium.rows()[18].includes('LAST MOVE:  ' + k), last);
    }
    assert.equal(await page.$eval('#link', (box) => box.hidden), true, 'no link before the save');
    await typeKeys(page, 'z');
    await waitForText(page, 'This board can be solved in 2 presses');
    await waitForText(page, 'Press ENTER to continue . . .');
    const code = (await rows(page)).find((row) => row.startsWith('Code: ')).slice(6).trim();
    assert.equal(await page.$eval('#link', (box) => box.hidden), false);
    assert.equal(await page.$eval('#code-link', (a) => a.href), session.url + '#code=' + code);
    assert.equal((await fileOf(page, 'mine.brd')).toString('latin1'), 'My board\r\n11AG 100\r\n\r\n');
    // The link goes with the code.
    await typeKeys(page, 'Enter');
    await waitForText(page, 'Please enter a choice:');
    assert.equal(await page.$eval('#link', (box) => box.hidden), true);

    // Chosen by a click on its name in the listing.
    await typeKeys(page, '5');
    await waitForText(page, 'mine.brd');
    const listed = (await rows(page)).findIndex((row) => row.startsWith(' mine.brd     My board'));
    assert.ok(listed > 0, 'mine.brd is listed with its title');
    await clickCell(page, 4, listed + 1);
    await waitForText(page, 'My board');
    await waitForText(page, 'MOVE?');
    assert.equal(await page.$eval('#code-link', (a) => a.href), session.url + '#code=' + code);
    assert.deepEqual(solveOneColour(await lights(page)).sort(), ['a', 'g']);
    await typeKeys(page, 'g');
    await waitFor(page, () => window.quendarium.rows()[18].includes('LAST MOVE:  G'));
    await typeKeys(page, 'a');
    await waitForText(page, 'Please Enter your name, oh brave one:');
    await typeText(page, 'Ann\r');
    await waitForText(page, 'Press ENTER to continue . . .');
    assert.equal((await fileOf(page, 'mine.brd')).toString('latin1').split('\r\n')[1], '11AG 2    Ann                 ');

    // Downloaded, it is the file's bytes.
    const folder = mkdtempSync(join(tmpdir(), 'quendarium-download-'));
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
      await page.select('#boards', 'mine.brd');
      await page.click('#download');
      const saved = join(folder, 'mine.brd');
      for (let i = 0; i < 100 && !existsSync(saved); ++i) await new Promise((r) => setTimeout(r, 50));
      assert.deepEqual(readFileSync(saved), await fileOf(page, 'mine.brd'));
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  } finally {
    await session.close();
  }
});

test('a board added by the file picker or dropped on the page, and one refused', async () => {
  const session = await startSession();
  try {
    const page = await session.open();
    await toMenu(page);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#add')]);
    await chooser.accept([join(boards, 'cross.brd')]);
    await waitFor(page, () => document.getElementById('message').textContent.includes('cross.brd is kept'));
    assert.deepEqual(await fileOf(page, 'cross.brd'), readFileSync(join(boards, 'cross.brd')));
    // The same name again, a name the prompt could not take, a damaged board: each refused.
    const drop = (name, bytes) => page.evaluate((n, b) => {
      const carried = new DataTransfer();
      carried.items.add(new File([new Uint8Array(b)], n));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: carried, bubbles: true, cancelable: true }));
    }, name, Array.from(bytes));
    const message = () => page.$eval('#message', (m) => m.textContent);
    const cases = [
      ['CROSS.brd', readFileSync(join(boards, 'cross.brd')), 'CROSS.brd cannot be added: a board of that name is kept already'],
      ['too-long-name.brd', readFileSync(join(boards, 'cross.brd')), 'too-long-name.brd cannot be added: a board\'s name is one to eight letters, digits or ! and .brd'],
      ['bad.brd', Buffer.from('Bad\r\n19 100\r\n\r\n'), 'bad.brd cannot be played:'],
      ['three.brd', readFileSync(join(boards, 'three.brd')), 'three.brd is kept: 5 at the main menu plays it.'],
    ];
    for (const [name, bytes, said] of cases) {
      await drop(name, bytes);
      await waitFor(page, (s) => document.getElementById('message').textContent.startsWith(s), said);
    }
    assert.match(await message(), /three\.brd is kept/);
    // Beside the samples of the first start.
    const kept = [...SAMPLES, 'cross.brd', 'three.brd'];
    assert.deepEqual(await keptBoards(page), kept);
    // The listing offers them, and they are still there after a reload, which adds nothing.
    await typeKeys(page, '5');
    await waitForText(page, 'cross.brd');
    await waitForText(page, '1twins.brd   Start here: two crosses');
    // Named as the player knows the place: the page's folder is none a player could open.
    assert.equal((await rows(page))[0].trimEnd(), ' 8 boards in this browser');
    await page.reload();
    await waitForText(page, 'Press ENTER to continue . . .');
    assert.deepEqual(await fileOf(page, 'three.brd'), readFileSync(join(boards, 'three.brd')));
    assert.deepEqual(await keptBoards(page), kept);
    assert.equal((await fileOf(page, '1twins.brd')).toString('latin1'), 'Start here: two crosses\r\n11HR 100\r\n\r\n');
  } finally {
    await session.close();
  }
});

test('a code link plays its board; a damaged one is refused and keeps nothing', async () => {
  const session = await startSession();
  try {
    const bad = await session.open('#code=' + CROSS.slice(0, -1) + 'p');
    assert.equal(await bad.$eval('#refusal', (box) => box.hidden), false);
    assert.equal(await bad.$eval('#refusal-text', (text) => text.textContent),
      'the board code is damaged (a character changed, lost or swapped): check it and try again');
    assert.deepEqual(await bad.evaluate(() => Module.FS.readdir('/quendarium')), ['.', '..']);
    // A link that asks for nothing the page knows is refused too.
    const odd = await session.open('#day=2026-02-30');
    assert.match(await odd.$eval('#refusal-text', (text) => text.textContent), /"2026-02-30" is not a date/);
    const unknown = await session.open('#board=cross');
    assert.equal(await unknown.$eval('#refusal-text', (text) => text.textContent),
      'the link asks for nothing the page plays: #code=CODE, #day=YYYY-MM-DD or #daily');

    const page = await session.open('#code=' + CROSS);
    await waitForText(page, 'Press ENTER to continue . . .');
    await typeKeys(page, 'Enter');
    await waitForText(page, 'Code: ' + CROSS);
    assert.equal(await page.$eval('#code-link', (a) => a.href), session.url + '#code=' + CROSS);
    // The page's first start: the samples, and the board of the code.
    const kept = (await keptBoards(page)).filter((name) => !SAMPLES.includes(name));
    assert.equal(kept.length, 1);
    assert.equal((await fileOf(page, kept[0])).toString('latin1'), 'Cross\r\n11AGM 100\r\n\r\n');
  } finally {
    await session.close();
  }
});

test('a day link plays the board of that day; won, the page shows the result line and the link', async () => {
  const session = await startSession();
  try {
    const page = await session.open('#day=2026-12-22');
    await typeKeys(page, 'Enter');
    await waitForText(page, 'Board of the day 2026-12-22');
    await waitForText(page, 'MOVE?');
    const presses = solveOneColour(await lights(page));
    for (const [i, key] of presses.entries()) {
      await typeKeys(page, key);
      if (i + 1 < presses.length)
        await waitFor(page, (k) => window.quendarium.rows()[18].includes('LAST MOVE:  ' + k), key.toUpperCase());
    }
    // The first to win it is its champion; the line comes once the board player is done.
    await waitForText(page, 'Please Enter your name, oh brave one:', 15000);
    assert.equal(await page.$eval('#result', (box) => box.hidden), true);
    await typeText(page, 'Ann\r');
    await toMenu(page);
    assert.equal(await page.$eval('#result', (box) => box.hidden), false);
    const line = await page.$eval('#result-line', (text) => text.textContent);
    assert.match(line, /^QUENDARIUM 2026-12-22: \d+ presses \(fewest 5\)$/);
    assert.equal(Number(line.match(/: (\d+) presses/)[1]), presses.length);
    assert.equal(await page.$eval('#day-link', (a) => a.href), session.url + '#day=2026-12-22');
    // Its button copies the line.
    await session.browser.defaultBrowserContext().overridePermissions(session.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.click('#copy-result');
    await waitFor(page, () => document.getElementById('copy-result').textContent === 'Copied');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), line);

    // #daily: today's board by the browser's local date (in a tab of its own, once this one is
    // closed: one tab plays at a time).
    const today = new Date();
    const date = `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, '0')}-${String(today.getDate()).padStart(2, '0')}`;
    await page.close();
    const daily = await session.open('#daily');
    await typeKeys(daily, 'Enter');
    await waitForText(daily, 'Board of the day ' + date);
  } finally {
    await session.close();
  }
});

test('a save is kept when the tab is closed at once, even two saves in one tick of the clock', async () => {
  const session = await startSession();
  try {
    // The clock stands still: the first start's settings and the changed ones get the same time.
    const stillClock = (page) => page.evaluateOnNewDocument(() => { Date.now = () => 1000000000000; });
    const page = await session.browser.newPage();
    await stillClock(page);
    await page.goto(session.url);
    await toMenu(page);
    await typeKeys(page, '8');
    await waitForText(page, 'Colours (difficulty): 1');
    await typeKeys(page, 'Space', 'Enter');
    for (let i = 0; i < 6; ++i) {
      await waitFor(page, () => window.quendarium.rows()[0].startsWith('Press SPACE'));
      await typeKeys(page, 'Enter');
    }
    await waitForText(page, 'Please enter a choice:');
    const settings = await fileOf(page, 'vornix.cfg');
    assert.equal(settings.toString('latin1').split('\r\n')[3], '2');
    await page.close();
    const again = await session.browser.newPage();
    await stillClock(again);
    await again.goto(session.url);
    await waitForText(again, 'Press ENTER to continue . . .');
    assert.deepEqual(await fileOf(again, 'vornix.cfg'), settings);
  } finally {
    await session.close();
  }
});

test('one tab plays at a time: another waits, or takes the game over, and the first then stops', async () => {
  const session = await startSession();
  try {
    const first = await session.open();
    await toMenu(first);
    // A second tab says why it waits, and starts nothing.
    const second = await session.open('', { wait: false });
    await waitFor(second, () => !document.getElementById('elsewhere').hidden);
    assert.equal((await rows(second)).join('').trim(), '');
    // Taken over, the second tab plays from the files as they are; the first one says so and
    // takes no more keys.
    await second.click('#play-here');
    await toMenu(second);
    await first.bringToFront();
    await waitFor(first, () => !document.getElementById('taken').hidden);
    await typeKeys(first, '8');
    await second.bringToFront();
    await typeKeys(second, '8');
    await waitForText(second, 'Colours (difficulty): 1');
    await typeKeys(second, 'Space', 'Enter');
    for (let i = 0; i < 6; ++i) {
      await waitFor(second, () => window.quendarium.rows()[0].startsWith('Press SPACE'));
      await typeKeys(second, 'Enter');
    }
    await waitForText(second, 'Please enter a choice:');
    assert.ok((await rows(first))[0].includes('MAIN MENU'), 'the first tab stays where it was');
    const settings = await fileOf(second, 'vornix.cfg');
    // A board dropped on the first tab is not kept, and its old files are not written back.
    await first.evaluate((b) => {
      const carried = new DataTransfer();
      carried.items.add(new File([new Uint8Array(b)], 'cross.brd'));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: carried, bubbles: true, cancelable: true }));
    }, Array.from(readFileSync(join(boards, 'cross.brd'))));
    // Its button takes the game back, with the second tab's save.
    await first.bringToFront();
    await first.click('#taken-back');
    await waitForText(first, 'Press ENTER to continue . . .');
    assert.deepEqual(await fileOf(first, 'vornix.cfg'), settings);
    assert.deepEqual(await keptBoards(first), SAMPLES);
    await second.bringToFront();
    await waitFor(second, () => !document.getElementById('taken').hidden);
    // Once the tab that plays is closed, a waiting one starts by itself.
    const third = await session.open('', { wait: false });
    await waitFor(third, () => !document.getElementById('elsewhere').hidden);
    await first.close();
    await third.bringToFront();
    await waitForText(third, 'Press ENTER to continue . . .');
    assert.equal(await third.$eval('#elsewhere', (box) => box.hidden), true);
  } finally {
    await session.close();
  }
});
