// What the page keeps when things go wrong around it: served over plain http (no
// navigator.locks, no clipboard), one tab still plays at a time; a save writes only what its tab
// changed; IndexedDB failing (a write aborted at its commit, the site's data cleared) ends the
// save, the game goes on and the page says what the browser did not keep; a takeover in the
// middle of a save waits for it; a file far too big for a board, a link that cannot be read and
// a clipboard the page may not use each get an answer.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, truncateSync, rmSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startSession, sourceDir, waitForText, waitFor, typeKeys, typeText, rows } from './lib.mjs';

const boards = join(sourceDir, 'tests', 'fixtures', 'boards');
const CROSS = 'AgZDcm9zcwGYSdSo';

async function toMenu(page) {
  await waitForText(page, 'Press ENTER to continue . . .');
  await typeKeys(page, 'Enter');
  await waitForText(page, 'Please enter a choice:');
}

// In the designer, a board of two presses named `name`, up to the 'z' that saves it.
async function designUpToSave(page, name) {
  await typeKeys(page, '3');
  await waitForText(page, 'Please Enter the filename of your board:');
  await typeText(page, name + '\r');
  await waitForText(page, 'Please Enter the title of your board:');
  await typeText(page, 'Kept\r');
  await waitForText(page, 'MOVE?');
  for (const key of ['a', 'g']) {
    await typeKeys(page, key);
    await waitFor(page, (k) => window.quendarium.rows()[18].includes('LAST MOVE:  ' + k), key.toUpperCase());
  }
}

// The files IndexedDB holds for the game, name to bytes (as latin1 text), read as another tab
// would read them.
function storedFiles(page) {
  return page.evaluate(() => new Promise((done, fail) => {
    const opening = indexedDB.open('/quendarium');
    opening.onerror = () => fail(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      const files = {};
      const reading = db.transaction(['FILE_DATA'], 'readonly');
      reading.objectStore('FILE_DATA').openCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (!cursor) return;
        if (cursor.value.contents) files[cursor.key.replace('/quendarium/', '')] = String.fromCharCode(...cursor.value.contents);
        cursor.continue();
      };
      reading.oncomplete = () => { db.close(); done(files); };
    };
  }));
}

const message = (page) => page.$eval('#message', (m) => m.textContent);

// At the menu: the settings changed to two colours and saved, back at the menu (the two ON
// colours, the three numbers and the colour numbers accepted as they stand).
async function saveTwoColours(page) {
  await typeKeys(page, '8');
  await waitForText(page, 'Colours (difficulty): 1');
  await typeKeys(page, 'Space', 'Enter');
  for (let i = 0; i < 6; ++i) {
    await waitFor(page, () => window.quendarium.rows()[0].startsWith('Press SPACE'));
    await typeKeys(page, 'Enter');
  }
  await waitForText(page, 'Please enter a choice:');
}

test('over plain http one tab plays: another waits, takes the game over, or starts once it is closed', async () => {
  const session = await startSession({ plainHttp: true });
  try {
    const first = await session.open();
    assert.match(session.url, /^http:\/\/game\.test:/);
    assert.deepEqual(await first.evaluate(() => [window.isSecureContext, 'locks' in navigator]), [false, false]);
    await toMenu(first);
    const second = await session.open('', { wait: false });
    await waitFor(second, () => !document.getElementById('elsewhere').hidden);
    assert.equal((await rows(second)).join('').trim(), '', 'the waiting tab starts nothing');
    // A board dropped on the waiting tab is not kept there, and nothing it holds is written.
    const kept = await storedFiles(first);
    await second.evaluate((b) => {
      const carried = new DataTransfer();
      carried.items.add(new File([new Uint8Array(b)], 'cross.brd'));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: carried, bubbles: true, cancelable: true }));
    }, Array.from(readFileSync(join(boards, 'cross.brd'))));
    await waitFor(second, () => document.getElementById('message').textContent !== '');
    assert.equal(await message(second), 'The game is still starting: add the board once its title shows.');
    assert.deepEqual(await storedFiles(first), kept);
    await second.click('#play-here');
    await toMenu(second);
    await first.bringToFront();
    await waitFor(first, () => !document.getElementById('taken').hidden);
    assert.equal(await first.$eval('#taken-text', (p) => p.textContent),
      'The game has gone on in another tab of this browser. Everything saved is kept.');
    // A tab opened now waits for the second, and starts by itself once that one is closed.
    const third = await session.open('', { wait: false });
    await waitFor(third, () => !document.getElementById('elsewhere').hidden);
    await second.close({ runBeforeUnload: false });
    await third.bringToFront();
    await waitForText(third, 'Press ENTER to continue . . .');
    assert.equal(await third.$eval('#elsewhere', (box) => box.hidden), true);
    // The first tab, taken from, stays out of it.
    assert.equal(await first.$eval('#taken', (box) => box.hidden), false);
  } finally {
    await session.close();
  }
});

test('a save writes only what its tab changed: a board another tab kept stays', async () => {
  const session = await startSession();
  try {
    const page = await session.open();
    await toMenu(page);
    // Another tab's save, straight into IndexedDB, unknown to this tab.
    const board = 'Other\r\n11M 100\r\n\r\n';
    await page.evaluate((text) => new Promise((done) => {
      const opening = indexedDB.open('/quendarium');
      opening.onsuccess = () => {
        const db = opening.result;
        const writing = db.transaction(['FILE_DATA'], 'readwrite');
        writing.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644,
          contents: Uint8Array.from(text, (c) => c.charCodeAt(0)) }, '/quendarium/other.brd');
        writing.oncomplete = () => { db.close(); done(); };
      };
    }), board);
    const before = await storedFiles(page);
    // This tab saves its settings.
    await saveTwoColours(page);
    const after = await storedFiles(page);
    assert.equal(after['other.brd'], board, 'the other tab\'s board is still kept');
    assert.notEqual(after['vornix.cfg'], before['vornix.cfg'], 'this tab\'s settings are written');
    assert.equal(after['vornix.cfg'].split('\r\n')[3], '2');
    assert.deepEqual(Object.keys(after).sort(), Object.keys(before).sort());
  } finally {
    await session.close();
  }
});

test('IndexedDB failing ends the save: the game goes on and the page says the browser did not keep it', async () => {
  // A write given up at its commit (what a full quota gives: every request succeeded, the
  // transaction aborts); the site's data cleared while the game runs.
  const failures = [
    ['a write aborted at its commit', (page) => page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        const writing = this.transaction;
        request.addEventListener('success', () => { try { writing.abort(); } catch (error) { /* done already */ } });
        return request;
      };
    })],
    ['the site\'s data cleared', async (page, session) => {
      const cdp = await page.createCDPSession();
      await cdp.send('Storage.clearDataForOrigin', { origin: session.url.replace(/\/$/, ''), storageTypes: 'indexeddb' });
    }],
  ];
  for (const [what, fail] of failures) {
    const session = await startSession();
    try {
      const page = await session.open();
      await toMenu(page);
      await designUpToSave(page, 'mine');
      await fail(page, session);
      await typeKeys(page, 'z');
      await waitForText(page, 'Press ENTER to continue . . .', 15000);
      assert.ok((await rows(page)).some((row) => row.startsWith('Code: ')), `${what}: the save ends with the board's code`);
      // Either the browser kept the board (a connection opened anew after the data was
      // cleared), or the page says it did not.
      const said = await message(page);
      if (said === '') assert.equal((await storedFiles(page))['mine.brd'], 'Kept\r\n11AG 100\r\n\r\n', what);
      else assert.match(said, /^The browser did not keep mine\.brd \(.+\): the game goes on/, what);
      if (what.includes('aborted')) assert.notEqual(said, '', what);
      // The game goes on.
      await typeKeys(page, 'Enter');
      await waitForText(page, 'Please enter a choice:');
      assert.ok((await page.evaluate(() => Module.FS.readdir('/quendarium'))).includes('mine.brd'), `${what}: the tab still has the board`);
    } finally {
      await session.close();
    }
  }
});

test('files the browser could not give back at the start are not written over', async () => {
  const session = await startSession();
  try {
    const first = await session.open();
    await toMenu(first);
    await saveTwoColours(first);
    const kept = await storedFiles(first);
    await first.close();
    // The next start's reading is given up by the browser.
    const page = await session.browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const open = IDBObjectStore.prototype.getAll;
      let first = true;
      IDBObjectStore.prototype.getAll = function (...args) {
        const request = open.apply(this, args);
        if (first) this.transaction.abort();
        first = false;
        return request;
      };
    });
    await page.goto(session.url);
    await waitForText(page, 'Press ENTER to continue . . .');
    // The game starts as a first start would (its samples not kept), and plays; what the
    // browser holds stays as it was.
    const refused = /^The browser did not keep (.+, )?vornix\.cfg \(it gave back no files when the page started, so this tab keeps none\)/;
    assert.match(await message(page), refused);
    await typeKeys(page, 'Enter');
    await waitForText(page, 'Please enter a choice:');
    await page.evaluate(() => { document.getElementById('message').textContent = ''; });
    await saveTwoColours(page);
    assert.match(await message(page), refused);
    assert.deepEqual(await storedFiles(page), kept);
  } finally {
    await session.close();
  }
});

test('"Play here instead" during a save waits for it: the board is kept, and every notice is true', async () => {
  const session = await startSession();
  try {
    const first = await session.open();
    await toMenu(first);
    await designUpToSave(first, 'mine');
    const second = await session.open('', { wait: false });
    await waitFor(second, () => !document.getElementById('elsewhere').hidden);
    // The save holds "Writing to file . . ." for a while before it writes.
    await first.bringToFront();
    await typeKeys(first, 'z');
    await waitForText(first, 'Writing to file . . .');
    await second.bringToFront();
    await second.click('#play-here');
    await toMenu(second);
    assert.ok((await second.evaluate(() => Module.FS.readdir('/quendarium'))).includes('mine.brd'),
      'the tab that took the game over has the board saved in the other');
    assert.equal((await storedFiles(second))['mine.brd'], 'Kept\r\n11AG 100\r\n\r\n');
    await first.bringToFront();
    await waitFor(first, () => !document.getElementById('taken').hidden);
    assert.equal(await first.$eval('#taken-text', (p) => p.textContent),
      'The game has gone on in another tab of this browser. Everything saved is kept.');
  } finally {
    await session.close();
  }
});

test('a file far bigger than a board is refused by its name or its size, never read whole', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'quendarium-big-'));
  const session = await startSession();
  try {
    const page = await session.open();
    await toMenu(page);
    const sparse = (name, bytes) => {
      const path = join(folder, name);
      writeFileSync(path, '');
      truncateSync(path, bytes);
      return path;
    };
    const long = join(folder, 'long.brd');
    writeFileSync(long, Buffer.concat([readFileSync(join(boards, 'cross.brd')), Buffer.alloc(100000, '\n')]));
    const cases = [
      [sparse('big.brd', 1.2e9), /^big\.brd cannot be played: /],
      [sparse('much-too-long.brd', 2.5e9), /^much-too-long\.brd cannot be added: a board's name is one to eight letters/],
      [long, /^long\.brd cannot be added: it is 10\d{4} bytes long, and a board file is a few hundred\.$/],
    ];
    for (const [path, said] of cases) {
      await page.evaluate(() => { document.getElementById('message').textContent = ''; });
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#add')]);
      await chooser.accept([path]);
      await waitFor(page, () => document.getElementById('message').textContent !== '', undefined, 20000);
      assert.match(await message(page), said);
    }
    assert.ok(!(await page.evaluate(() => Module.FS.readdir('/quendarium'))).some((n) => /^(big|long)/.test(n)));
    // The game goes on.
    await typeKeys(page, '7');
    await waitForText(page, 'HIGH SCORES FOR');
  } finally {
    await session.close();
    rmSync(folder, { recursive: true, force: true });
  }
});

test('a link the page cannot read is refused in the page\'s words, and starts no game', async () => {
  const session = await startSession();
  try {
    const cases = [
      ['#%', 'the link is damaged (a %-escape in it is broken): check it and try again'],
      ['#code=%E0%A4%A', 'the link is damaged (a %-escape in it is broken): check it and try again'],
      ['#code=', 'the link ends at #code= and gives no board code: a board\'s link is #code= and its code'],
      ['#day=', 'the link ends at #day= and gives no day: a day\'s link is #day=YYYY-MM-DD'],
    ];
    for (const [hash, said] of cases) {
      const page = await session.open(hash);
      assert.equal(await page.$eval('#refusal', (box) => box.hidden), false, hash);
      assert.equal(await page.$eval('#refusal-text', (text) => text.textContent), said, hash);
      await page.close();
    }
    // Its button plays without the link.
    const page = await session.open('#%');
    await page.click('#refusal-play');
    await waitForText(page, 'Press ENTER to continue . . .');
  } finally {
    await session.close();
  }
});

test('Copy without a clipboard, or refused one, selects the text and says how to copy it', async () => {
  for (const plainHttp of [true, false]) {
    const session = await startSession({ plainHttp });
    try {
      const page = await session.open('#code=' + CROSS);
      if (!plainHttp) {
        const cdp = await page.createCDPSession();
        for (const name of ['clipboard-write'])
          await cdp.send('Browser.setPermission', { permission: { name }, setting: 'denied', origin: session.url.replace(/\/$/, '') });
      }
      await typeKeys(page, 'Enter');
      await waitFor(page, () => !document.getElementById('link').hidden);
      await page.click('#copy-link');
      await waitFor(page, () => document.getElementById('message').textContent !== '');
      assert.equal(await message(page),
        'The browser did not let the page copy: the text is selected, copy it with Ctrl-C (or the menu of a long press).');
      assert.equal(await page.evaluate(() => window.getSelection().toString()), session.url + '#code=' + CROSS);
      assert.equal(await page.$eval('#copy-link', (b) => b.textContent), 'Copy');
    } finally {
      await session.close();
    }
  }
});
