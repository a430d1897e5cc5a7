// How the page starts and how it is sent: the game's code and the glyphs asked for by the page
// itself at once (each fetched once), the page's own scripts and style in index.html (no request
// of them), every script of the start compiled as it is read, nothing drawn on the canvas before
// the game's first screen, a first start's files written with one write to IndexedDB, and
// scripts/serve.py (the server of scripts/web.sh) sending each file gzipped where the browser
// takes it, as the build left it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { get } from 'node:http';
import { createInterface } from 'node:readline';
import { startSession, sourceDir, pageDir, waitForText } from './lib.mjs';

const FILES = ['index.html', 'sw.js', 'quendarium.js', 'quendarium.wasm', 'glyphs.bin'];

test('the wasm and the glyphs are preloaded, each fetched once, the page\'s own scripts come in it, compiled as read, and nothing is drawn before the first screen', async () => {
  const session = await startSession();
  try {
    const page = await session.browser.newPage();
    // Every drawing on the screen's canvas, and how many of them came while the game had shown
    // nothing yet.
    await page.evaluateOnNewDocument(() => {
      window.drawings = { all: 0, early: 0 };
      for (const name of ['fillRect', 'drawImage', 'putImageData', 'clearRect']) {
        const original = CanvasRenderingContext2D.prototype[name];
        CanvasRenderingContext2D.prototype[name] = function (...args) {
          if (this.canvas.id === 'screen') {
            window.drawings.all += 1;
            if (!window.quendarium || window.quendarium.rows().join('').trim() === '') window.drawings.early += 1;
          }
          return original.apply(this, args);
        };
      }
    });
    await page.goto(session.url);
    await waitForText(page, 'Press ENTER to continue . . .');
    const drawings = await page.evaluate(() => window.drawings);
    assert.ok(drawings.all > 0, 'the title is drawn');
    assert.equal(drawings.early, 0, 'nothing is drawn before the game\'s first screen');
    const requests = await page.evaluate(() => performance.getEntriesByType('resource')
      .map((entry) => [entry.name.split('/').pop(), entry.initiatorType]));
    for (const name of ['quendarium.wasm', 'glyphs.bin']) {
      const made = requests.filter(([file]) => file === name);
      assert.deepEqual(made, [[name, 'link']], `${name}: one request, the preload's`);
    }
    const own = requests.filter(([file]) => /\.(js|css)$/.test(file) && file !== 'quendarium.js');
    assert.deepEqual(own, [], 'the page\'s own scripts and style come in index.html');
    // Each script the start runs asks, in its first line, to be compiled as it is read.
    const html = readFileSync(join(pageDir, 'index.html'), 'utf8');
    const inline = [...html.matchAll(/<script>([^]*?)<\/script>/g)].map((match) => match[1]);
    assert.equal(inline.length, 3, 'the page\'s own three scripts are in index.html');
    for (const [name, text] of [...inline.map((text, i) => [`script ${i + 1} of index.html`, text]),
      ['quendarium.js', readFileSync(join(pageDir, 'quendarium.js'), 'utf8')]])
      assert.match(text, /^\/\/# allFunctionsCalledOnLoad\n/, `${name} is compiled as it is read`);
  } finally {
    await session.close();
  }
});

test('a first start puts in its samples and its settings with one write to IndexedDB, and a later start writes none', async () => {
  const session = await startSession();
  try {
    const writes = async () => {
      const page = await session.browser.newPage();
      await page.evaluateOnNewDocument(() => {
        window.writes = [];
        const transaction = IDBDatabase.prototype.transaction;
        IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
          const made = transaction.call(this, stores, mode, ...rest);
          if (mode === 'readwrite') {
            const write = { puts: 0, done: false };
            window.writes.push(write);
            const put = made.objectStore.bind(made);
            made.objectStore = (name) => {
              const store = put(name);
              const original = store.put.bind(store);
              store.put = (...args) => { write.puts += 1; return original(...args); };
              return store;
            };
            made.addEventListener('complete', () => { write.done = true; });
          }
          return made;
        };
      });
      await page.goto(session.url);
      await waitForText(page, 'Press ENTER to continue . . .');
      await page.evaluate(() => new Promise((done) => setTimeout(done, 300)));
      const made = await page.evaluate(() => ({ writes: window.writes,
        files: Module.FS.readdir('/quendarium').filter((name) => Module.FS.isFile(Module.FS.stat('/quendarium/' + name).mode)).length }));
      await page.close();
      return made;
    };
    const first = await writes();
    assert.equal(first.writes.length, 1, 'one write on a first start');
    assert.equal(first.writes[0].done, true);
    // The samples and the settings: every file of the first start in it.
    assert.ok(first.files > 1);
    assert.equal(first.writes[0].puts, first.files, 'every file of the first start in its one write');
    assert.deepEqual((await writes()).writes, [], 'a later start writes nothing');
  } finally {
    await session.close();
  }
});

// What scripts/serve.py answers to a GET of `path`, with the request's headers.
function fetchFrom(url, headers) {
  return new Promise((done, fail) => {
    get(url, { headers }, (answer) => {
      const parts = [];
      answer.on('data', (part) => parts.push(part));
      answer.on('end', () => done({ status: answer.statusCode, headers: answer.headers, body: Buffer.concat(parts) }));
    }).on('error', fail);
  });
}

test('scripts/serve.py sends each file gzipped to a browser that takes it, the file itself to one that does not', async () => {
  const server = spawn('python3', [join(sourceDir, 'scripts', 'serve.py'), pageDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const url = await new Promise((done) => createInterface({ input: server.stdout }).once('line', done));
    assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
    for (const name of FILES) {
      const raw = readFileSync(join(pageDir, name));
      assert.ok(existsSync(join(pageDir, name + '.gz')), `the build leaves ${name}.gz`);
      assert.deepEqual(gunzipSync(readFileSync(join(pageDir, name + '.gz'))), raw, `${name}.gz is ${name} as built`);
      const packed = await fetchFrom(url + (name === 'index.html' ? '' : name), { 'Accept-Encoding': 'gzip, deflate, br' });
      assert.equal(packed.status, 200, name);
      assert.equal(packed.headers['content-encoding'], 'gzip', name);
      assert.deepEqual(gunzipSync(packed.body), raw, name);
      assert.ok(packed.body.length < raw.length, `${name} is sent smaller`);
      const plain = await fetchFrom(url + name, {});
      assert.equal(plain.headers['content-encoding'], undefined, name);
      assert.deepEqual(plain.body, raw, name);
    }
    assert.equal((await fetchFrom(url + 'quendarium.wasm', { 'Accept-Encoding': 'gzip' })).headers['content-type'], 'application/wasm');
    assert.equal((await fetchFrom(url + 'nothing.js', { 'Accept-Encoding': 'gzip' })).status, 404);
  } finally {
    server.kill();
  }
});
