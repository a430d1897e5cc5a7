// The page's front end: draws the game's 80x25 cells on a canvas from a bitmap font of code
// page 437, turns keys and clicks into the game's keys and clicks, sounds the tones through Web
// Audio, keeps the game's files in IndexedDB and shows what the game offers
// beside the screen: the link of a board's code, the result of the board of the day, the
// farewell. The C++ side (web_host.cpp) calls the functions of Module.web.
//
// The canvas draws only the cells that changed, and nothing runs while the game waits for a key
// but the blink of blinking text and of the cursor, twice a second, and only while either shows
// (and never for a player who asked for less motion). What a screen reader and the keyboard alone
// need is in access.js, loaded first.
//
// At the start everything the first screen needs is asked for at once, side by side: the glyphs,
// the game's code (compiled as it arrives), the tab's turn to play and then the game's files
// from IndexedDB; the canvas is drawn first when the game shows its first screen.
'use strict';

(function () {
  const glyphBytes = fetch('glyphs.bin').then((answer) => answer.arrayBuffer());
  const gameCode = compileGame();

  const COLUMNS = 80;
  const ROWS = 25;
  const CELLS = COLUMNS * ROWS;
  const CELL_WIDTH = 9;
  const CELL_HEIGHT = 16;
  const BLINK_MS = 500;
  const NEW_SCREEN = 400;     // more cells changed than this are drawn as a new screen, at one go
  const LEGIBLE_HEIGHT = 200;  // the least height of the screen, in CSS pixels, beside the bar
  const GAME_FOLDER = '/quendarium';
  const MUTE_SETTING = 'quendarium.mute';
  // The sixteen console colours, brown as the DOS console shows it.
  const PALETTE = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
    '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];

  const element = (id) => document.getElementById(id);
  const access = window.quendariumAccess;
  const canvas = element('screen');
  const context = canvas.getContext('2d', { alpha: false });

  // ---- the cells as the game last showed them ----
  const codes = new Uint8Array(CELLS).fill(32);
  const colours = new Uint8Array(CELLS).fill(7);
  const cursor = { at: 0, visible: false };
  let glyphText = new Array(256).fill(' ');  // each code as its Unicode character
  const fromUnicode = new Map();              // a typed character to its code

  function glyphs(table) {
    glyphText = Array.from(table, (u) => String.fromCodePoint(u));
    for (let code = 255; code >= 32; --code) fromUnicode.set(table[code], code);
  }

  // ---- drawing ----
  let font = null;       // 256 glyphs of 16 rows, a bit a pixel, the leftmost the highest
  let scale = 1;         // canvas pixels to a font pixel
  let inks = [];         // per colour: a strip of the 256 glyphs drawn in it, made when first used
  let blank = new Uint8Array(256);  // 1 for a glyph with no pixel: nothing to draw but the ground
  let dots = [];         // per code: where its pixels are in a cell of the screen at 720 x 400
  let blinkOff = false;  // the off half of the blink: blinking text and the cursor not drawn
  let blinkTimer = 0;
  let presented = false;  // the game has shown its cells once

  // The 256 glyphs in white on nothing, one strip, from which each colour's strip is made.
  function glyphMask() {
    const strip = document.createElement('canvas');
    strip.width = 256 * CELL_WIDTH;
    strip.height = CELL_HEIGHT;
    const pixels = new ImageData(strip.width, strip.height);
    const words = new Uint32Array(pixels.data.buffer);
    for (let code = 0; code < 256; ++code)
      for (let y = 0; y < CELL_HEIGHT; ++y) {
        const bits = font[code * CELL_HEIGHT + y];
        for (let x = 0; x < CELL_WIDTH; ++x)
          if (bits & (0x8000 >> x)) words[y * strip.width + code * CELL_WIDTH + x] = 0xffffffff;
      }
    strip.getContext('2d').putImageData(pixels, 0, 0);
    return strip;
  }

  let mask = null;

  function ink(colour) {
    if (inks[colour]) return inks[colour];
    if (!mask) mask = glyphMask();
    const strip = document.createElement('canvas');
    strip.width = mask.width;
    strip.height = mask.height;
    const paint = strip.getContext('2d');
    paint.drawImage(mask, 0, 0);
    paint.globalCompositeOperation = 'source-in';
    paint.fillStyle = PALETTE[colour];
    paint.fillRect(0, 0, strip.width, strip.height);
    inks[colour] = strip;
    return strip;
  }

  function drawCell(i) {
    const w = CELL_WIDTH * scale;
    const h = CELL_HEIGHT * scale;
    const x = (i % COLUMNS) * w;
    const y = Math.floor(i / COLUMNS) * h;
    const colour = colours[i] & 15;
    // With less motion, blinking text stands still in its bright colour.
    const shown = colours[i] & 128 && access.still() ? colour | 8 : colour;
    context.fillStyle = PALETTE[0];
    context.fillRect(x, y, w, h);
    if ((!(colours[i] & 128) || !blinkOff) && !blank[codes[i]])
      context.drawImage(ink(shown), codes[i] * CELL_WIDTH, 0, CELL_WIDTH, CELL_HEIGHT, x, y, w, h);
    // The cursor: an underline in the cell's colour, as the console shows it.
    if (cursor.visible && cursor.at === i && !blinkOff) {
      context.fillStyle = PALETTE[colour];
      context.fillRect(x, y + 13 * scale, w, 2 * scale);
    }
  }

  // Each colour as a pixel of ImageData (its bytes red, green, blue, alpha: a little-endian word).
  const PIXELS = PALETTE.map((hex) => {
    const rgb = parseInt(hex.slice(1), 16);
    return (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0;
  });

  // The whole screen in one pass, as drawCell draws each cell: its pixels put together in
  // memory at the console's size, put on the canvas at once and scaled there (a new screen, the
  // first above all, is drawn so). Nothing is drawn before the game's first screen.
  const WIDTH = COLUMNS * CELL_WIDTH;
  let whole = null;  // { image, pixels, canvas }: the screen at 720 x 400

  // Where the pixels of a glyph are in a cell of the screen at 720 x 400.
  function dotsOf(code) {
    const at = [];
    for (let y = 0; y < CELL_HEIGHT; ++y) {
      const bits = font[code * CELL_HEIGHT + y];
      for (let x = 0; x < CELL_WIDTH; ++x) if (bits & (0x8000 >> x)) at.push(y * WIDTH + x);
    }
    dots[code] = Int32Array.from(at);
    return dots[code];
  }

  function drawAll() {
    if (!font || !presented) return;
    if (!whole) {
      const image = new ImageData(WIDTH, ROWS * CELL_HEIGHT);
      whole = { image, pixels: new Uint32Array(image.data.buffer), canvas: null };
    }
    const pixels = whole.pixels;
    pixels.fill(PIXELS[0]);
    const still = access.still();
    for (let i = 0; i < CELLS; ++i) {
      const corner = Math.floor(i / COLUMNS) * CELL_HEIGHT * WIDTH + (i % COLUMNS) * CELL_WIDTH;
      const colour = colours[i] & 15;
      if ((!(colours[i] & 128) || !blinkOff) && !blank[codes[i]]) {
        const ink = PIXELS[colours[i] & 128 && still ? colour | 8 : colour];
        const glyph = dots[codes[i]] || dotsOf(codes[i]);
        for (let k = 0; k < glyph.length; ++k) pixels[corner + glyph[k]] = ink;
      }
      if (cursor.visible && cursor.at === i && !blinkOff)
        for (const y of [13, 14]) pixels.fill(PIXELS[colour], corner + y * WIDTH, corner + y * WIDTH + CELL_WIDTH);
    }
    if (scale === 1) {
      context.putImageData(whole.image, 0, 0);
      return;
    }
    if (!whole.canvas) {
      whole.canvas = document.createElement('canvas');
      whole.canvas.width = WIDTH;
      whole.canvas.height = ROWS * CELL_HEIGHT;
    }
    whole.canvas.getContext('2d').putImageData(whole.image, 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(whole.canvas, 0, 0, canvas.width, canvas.height);
  }

  // The blink runs only while something blinks: blinking text, or the cursor; with less motion,
  // never.
  function keepBlink() {
    const needed = !access.still() && (cursor.visible || colours.some((c) => c & 128));
    if (needed && !blinkTimer) {
      blinkTimer = setInterval(() => {
        blinkOff = !blinkOff;
        if (!font) return;
        for (let i = 0; i < CELLS; ++i) if (colours[i] & 128) drawCell(i);
        if (cursor.visible) drawCell(cursor.at);
      }, BLINK_MS);
    } else if (!needed && blinkTimer) {
      clearInterval(blinkTimer);
      blinkTimer = 0;
      blinkOff = false;
    }
  }

  function present(cells, column, row, visible) {
    const changed = [];
    for (let i = 0; i < CELLS; ++i) {
      if (codes[i] !== cells[i] || colours[i] !== cells[CELLS + i]) {
        codes[i] = cells[i];
        colours[i] = cells[CELLS + i];
        changed.push(i);
      }
    }
    const at = (row - 1) * COLUMNS + (column - 1);
    if (at !== cursor.at || !!visible !== cursor.visible) {
      changed.push(cursor.at, at);
      cursor.at = at;
      cursor.visible = !!visible;
    }
    const first = !presented;
    presented = true;
    if (font) {
      // A new screen at one go; a few cells one by one.
      if (first || changed.length > NEW_SCREEN) drawAll();
      else for (const i of changed) drawCell(i);
      performance.mark('quendarium-present');
    }
    keepBlink();
    access.changed();
  }

  // The canvas fills the window left above the page's bar, keeping the 720 x 400 shape of the
  // console, with as many canvas pixels to a font pixel as the screen's pixels call for. Where
  // that would leave the rows too small to read (a phone's keyboard up takes most of the
  // window), the screen takes the whole height and the bar goes below it. The window is the
  // layout's, not window.innerWidth, which a phone widens to hold anything wider.
  function fit() {
    const bar = element('bar').offsetHeight + element('notes').offsetHeight;
    const windowWidth = document.documentElement.clientWidth || window.innerWidth;
    const windowHeight = document.documentElement.clientHeight || window.innerHeight;
    const room = windowHeight - bar >= LEGIBLE_HEIGHT ? windowHeight - bar : windowHeight;
    const width = Math.max(160, Math.min(windowWidth, room * 720 / 400));
    canvas.style.width = Math.floor(width) + 'px';
    canvas.style.height = Math.floor(width * 400 / 720) + 'px';
    const wanted = Math.max(1, Math.ceil(width * (window.devicePixelRatio || 1) / 720));
    if (wanted !== scale || canvas.width !== 720 * wanted) {
      scale = wanted;
      canvas.width = 720 * scale;
      canvas.height = 400 * scale;
      context.imageSmoothingEnabled = false;
      drawAll();
    }
  }

  // ---- keys and clicks ----
  const inputs = [];  // keys (0..255) and clicks (0x10000 + column * 256 + row), in order
  let reader = null;  // the game's wait for the next one

  function put(input) {
    if (!playing || stopping) return;
    if (reader) {
      const give = reader;
      reader = null;
      give(input);
    } else {
      inputs.push(input);
    }
  }

  function nextInput() {
    if (inputs.length) return Promise.resolve(inputs.shift());
    const next = new Promise((give) => { reader = give; });
    // The game is at rest: whatever it was doing (a save) is done.
    if (resting) resting();
    return next;
  }

  function keyWaiting() {
    while (inputs.length && inputs[0] >= 0x10000) inputs.shift();
    return inputs.length ? 1 : 0;
  }

  // The game's code for a key, or -1 for a key the game never sees (arrows, function keys, and
  // the browser's own shortcuts with Ctrl or the command key).
  function keyOf(event) {
    if (event.metaKey || (event.ctrlKey && !event.altKey)) return -1;
    switch (event.key) {
      case 'Enter': return 13;
      case 'Backspace': return 8;
      case 'Escape': return 27;
    }
    const chars = Array.from(event.key);
    if (chars.length !== 1) return -1;
    const code = fromUnicode.get(chars[0].codePointAt(0));
    return code === undefined ? -1 : code;
  }

  // A phone's own keyboard: the Keyboard button focuses a hidden line, which brings it up. Its
  // keys come as key events where the keyboard gives them, otherwise as text put into the line:
  // each character, a deletion (Backspace) or a new line (Enter) goes to the game, and the line
  // stays empty.
  const typed = element('typing');
  element('keyboard').addEventListener('click', () => {
    startAudio();
    typed.focus();
  });
  // A tap on the screen leaves the phone's keyboard up.
  canvas.addEventListener('mousedown', (event) => {
    if (document.activeElement === typed) event.preventDefault();
  });
  typed.addEventListener('beforeinput', (event) => {
    event.preventDefault();
    if (event.inputType === 'deleteContentBackward') put(8);
    else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') put(13);
    else if (event.data) {
      for (const c of Array.from(event.data)) {
        const code = fromUnicode.get(c.codePointAt(0));
        if (code !== undefined) put(code);
      }
    }
  });

  document.addEventListener('keydown', (event) => {
    // Keys struck on the page's own controls are theirs (access.js tells which).
    if (access.ownKey(event)) return;
    startAudio();
    const key = keyOf(event);
    if (key < 0) return;
    event.preventDefault();
    put(key);
  });

  canvas.addEventListener('click', (event) => {
    startAudio();
    if (event.button !== 0) return;
    const box = canvas.getBoundingClientRect();
    const column = Math.floor((event.clientX - box.left) / box.width * COLUMNS) + 1;
    const row = Math.floor((event.clientY - box.top) / box.height * ROWS) + 1;
    if (column < 1 || column > COLUMNS || row < 1 || row > ROWS) return;
    put(0x10000 + column * 256 + row);
  });

  // ---- tones ----
  let audio = null;
  let volume = null;
  let oscillator = null;
  let muted = localStorage.getItem(MUTE_SETTING) === '1';

  // Browsers allow sound only after a key or a click: the first one starts it.
  function startAudio() {
    // A browser may hold the sound back (or stop it with the tab in the background) until a
    // gesture lets it go on.
    if (audio) {
      if (audio.state === 'suspended' && audio.resume) audio.resume().catch(() => {});
      return;
    }
    const Audio = window.AudioContext || window.webkitAudioContext;
    if (!Audio) return;
    audio = new Audio();
    volume = audio.createGain();
    volume.gain.value = 0.06;
    volume.connect(audio.destination);
  }

  // A square wave, as a PC speaker sounds; 0 stops it.
  function tone(hertz) {
    if (!audio || muted || hertz <= 0) {
      if (oscillator) {
        oscillator.stop();
        oscillator.disconnect();
        oscillator = null;
      }
      return;
    }
    if (!oscillator) {
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.setValueAtTime(hertz, audio.currentTime);
      oscillator.connect(volume);
      oscillator.start();
    } else {
      oscillator.frequency.setValueAtTime(hertz, audio.currentTime);
    }
  }

  // The button says the state once, in its text.
  function showMute() {
    element('mute').textContent = muted ? 'Sound: off' : 'Sound: on';
  }

  element('mute').addEventListener('click', () => {
    muted = !muted;
    localStorage.setItem(MUTE_SETTING, muted ? '1' : '0');
    if (muted) tone(0);
    showMute();
  });

  // ---- files ----
  // IndexedDB holds one record per file, as emscripten's IDBFS kept them for the page before. A
  // save writes only what this tab changed since IndexedDB last had it from this tab (files
  // whose bytes differ, files it removed), never all its files: a file another tab saved (a
  // board added there) is not this tab's to overwrite or delete. A write that fails or goes
  // unanswered ends the save all the same, and the page says what the browser did not keep.
  const STORE = 'FILE_DATA';     // IndexedDB's store of the files (the name emscripten's IDBFS gave it)
  const STORE_VERSION = 21;
  const WRITE_MS = 10000;       // a write not answered in this time has failed
  const SAVE_MARK = '.quendarium-save.';  // in the name of a save's temporary file
  let syncing = Promise.resolve();
  const stored = new Map();      // each file's bytes as IndexedDB last had them from this tab
  let unkept = [];               // the files of the last failed write ([] when it was written)
  // The files could not be read at the start: this tab writes none, lest it put its fresh ones
  // (the samples of a first start) over those the browser still holds.
  let unread = false;

  function sameBytes(a, b) {
    if (!a || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // What this tab changed in the game's folder: files to put, and names of files to delete. A
  // save's temporary file is renamed before the save ends and is never kept.
  function changes() {
    const FS = Module.FS;
    const put = [];
    const names = new Set();
    for (const name of FS.readdir(GAME_FOLDER)) {
      const path = GAME_FOLDER + '/' + name;
      const stat = FS.stat(path);
      if (!FS.isFile(stat.mode) || name.includes(SAVE_MARK)) continue;
      names.add(name);
      const bytes = FS.readFile(path);
      if (!sameBytes(stored.get(name), bytes)) put.push({ name, bytes, mode: stat.mode, time: stat.mtime });
    }
    const gone = [...stored.keys()].filter((name) => !names.has(name));
    return { put, gone };
  }

  function reason(error) {
    if (!error) return 'it gave no reason';
    return typeof error === 'string' ? error : (error.name || 'Error') + (error.message ? ': ' + error.message : '');
  }

  // The connection to the game's store in IndexedDB (the database named for the folder), opened
  // once; one the browser closes (the site's data cleared) is forgotten, the next use opens another.
  let database = null;

  function openStore() {
    if (database) return database;
    const opened = new Promise((done, fail) => {
      const opening = indexedDB.open(GAME_FOLDER, STORE_VERSION);
      opening.onupgradeneeded = () => {
        const store = opening.result.objectStoreNames.contains(STORE)
          ? opening.transaction.objectStore(STORE) : opening.result.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      opening.onsuccess = () => {
        const db = opening.result;
        const forget = () => { if (database === opened) database = null; };
        db.onclose = forget;
        db.onversionchange = () => { forget(); db.close(); };
        done(db);
      };
      opening.onerror = () => fail(opening.error);
    });
    database = opened;
    opened.catch(() => { if (database === opened) database = null; });
    return opened;
  }

  // A promise that ends in `ms` with why, unless `promise` ends first.
  function inTime(promise, ms, why) {
    let timer = 0;
    return Promise.race([promise, new Promise((done, fail) => { timer = setTimeout(() => fail(why), ms); })])
      .finally(() => clearTimeout(timer));
  }

  // The files IndexedDB holds, as [key, record] pairs: the keys and the records asked for at
  // once, in one reading (both in the order of the keys), not one after the other.
  function readStore() {
    return inTime(openStore().then((db) => new Promise((done, fail) => {
      let keys = [];
      let records = [];
      const reading = db.transaction([STORE], 'readonly');
      reading.oncomplete = () => {
        if (keys.length !== records.length) return fail('it gave back the files and their names apart');
        done(keys.map((key, i) => [key, records[i]]));
      };
      reading.onabort = () => fail(reading.error || 'the browser gave the reading up');
      const store = reading.objectStore(STORE);
      store.getAllKeys().onsuccess = (event) => { keys = event.target.result; };
      store.getAll().onsuccess = (event) => { records = event.target.result; };
    })), WRITE_MS, 'it did not answer');
  }

  // Writes the changes in one transaction; `done` gets null once IndexedDB has committed them,
  // or why not: an error, an abort (a full quota, the site's data cleared), or no answer.
  function writeChanges(change, refusal, done) {
    if (!change.put.length && !change.gone.length) return done(null);
    if (refusal) return done(refusal);
    inTime(openStore().then((db) => new Promise((written, fail) => {
      const writing = db.transaction([STORE], 'readwrite', { durability: 'strict' });
      writing.oncomplete = () => written();
      writing.onabort = () => fail(writing.error || 'the browser gave the write up');
      const store = writing.objectStore(STORE);
      for (const file of change.put)
        store.put({ timestamp: file.time, mode: file.mode, contents: file.bytes }, GAME_FOLDER + '/' + file.name);
      for (const name of change.gone) store.delete(GAME_FOLDER + '/' + name);
    })), WRITE_MS, 'it did not answer').then(() => done(null), (why) => {
      // A connection that failed is not used again.
      database = null;
      done(reason(why));
    });
  }

  // One write after the other, each of what changed since the one before it was made.
  function saveChanges() {
    syncing = syncing.then(() => new Promise((done) => {
      const change = changes();
      writeChanges(change, unread ? 'it gave back no files when the page started, so this tab keeps none' : null, (why) => {
        if (why === null) {
          for (const file of change.put) stored.set(file.name, file.bytes);
          for (const name of change.gone) stored.delete(name);
          unkept = [];
        } else {
          unkept = change.put.map((file) => file.name).concat(change.gone);
          say(`The browser did not keep ${unkept.join(', ')} (${why}): the game goes on, ` +
            'and what this tab saved is lost once the tab is closed.');
        }
        done();
      });
    }));
    return syncing;
  }

  // Writes the game's folder through to IndexedDB; a tab another one has taken the game from
  // writes nothing.
  function syncFiles() {
    if (!playing) return Promise.resolve();
    return saveChanges().then(listBoards);
  }

  // Before the game starts: its folder, filled with the files the browser keeps.
  function mountFiles() {
    const FS = Module.FS;
    FS.mkdir(GAME_FOLDER);
    Module.addRunDependency('quendarium-files');
    storedFiles().then((files) => {
      for (const [key, record] of files) {
        const name = String(key).slice(GAME_FOLDER.length + 1);
        if (!String(key).startsWith(GAME_FOLDER + '/') || name.includes('/') || !record || !(record.contents instanceof Uint8Array))
          continue;
        const path = GAME_FOLDER + '/' + name;
        FS.writeFile(path, record.contents);
        if (record.mode) FS.chmod(path, record.mode & 0o7777);
        if (record.timestamp instanceof Date) FS.utime(path, record.timestamp.getTime(), record.timestamp.getTime());
        stored.set(name, record.contents);
      }
    }, (error) => {
      unread = true;
      say(`The browser gave back no files (${reason(error)}): the game starts without them, and this tab keeps nothing.`);
    }).then(() => {
      Module.removeRunDependency('quendarium-files');
      listBoards();
    });
  }

  // The game's code, fetched from the start and compiled as it arrives; emscripten's start-up
  // instantiates it (Module.instantiateWasm).
  function compileGame() {
    const fetched = () => fetch('quendarium.wasm', { credentials: 'same-origin' });
    const whole = () => fetched().then((answer) => answer.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes));
    // A server that does not call it application/wasm gets it compiled once it is all there.
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetched()).catch(whole) : whole();
  }

  function instantiateGame(imports, receive) {
    gameCode.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => say('The game could not start in this browser: ' + reason(error)));
    return {};
  }

  // ---- one tab at a time ----
  // Each tab keeps the game's files in its own memory, so two tabs playing at once would each
  // go on from files the other has changed. One tab plays; another waits for it (and starts
  // once that tab is closed), or takes the game over at the player's word. The tab it is taken
  // from takes no more keys, finishes what the game was doing (a save under way) and writes its
  // changes; only then does the other tab start, from the files as they now are.
  //
  // Where the browser has navigator.locks (a secure context: https, localhost) the tab that
  // plays holds a lock; elsewhere (plain http) the tabs agree over a BroadcastChannel: the tab
  // that plays answers any tab that asks, and of tabs asking at once the one opened first goes.
  const TAB_LOCK = 'quendarium-game';
  const TAB_CHANNEL = 'quendarium-tabs';
  const TAKE_OVER = 'quendarium.take-over';  // set in this tab's session: take the game at once
  const ASK_MS = 250;      // how long a tab asking waits for an answer
  const ASK_AGAIN_MS = 2000;  // a waiting tab asks again (the one playing may have died unheard)
  const LET_GO_MS = 1000;  // the longest a tab taking the game over waits for the other to answer
  const REST_MS = 5000;    // the longest a tab letting go waits for its game to finish what it does
  const tab = Math.random().toString(36).slice(2);
  const channel = window.BroadcastChannel ? new BroadcastChannel(TAB_CHANNEL) : null;
  let playing = true;      // keys go to the game, and its saves are written
  let stopping = null;     // once another tab takes the game: this tab's letting go, a promise
  let release = () => {};  // lets go of the game: it has ended here, or never began
  let resting = null;      // called once the game waits for a key

  // This tab lets the game go to another: no more keys; once the game waits for a key again
  // (or after a while) and the saves are written, no more writes.
  function letGo() {
    if (stopping) return stopping;
    inputs.length = 0;
    tone(0);
    const rest = new Promise((done) => {
      if (reader) return done();
      resting = done;
      setTimeout(done, REST_MS);
    });
    stopping = rest.then(() => { resting = null; return saveChanges(); }).then(() => {
      playing = false;
      reader = null;
      inputs.length = 0;
      tone(0);
      showTaken();
    });
    return stopping;
  }

  function showTaken() {
    element('taken-text').textContent = unkept.length === 0
      ? 'The game has gone on in another tab of this browser. Everything saved is kept.'
      : `The game has gone on in another tab of this browser. The browser did not keep ${unkept.join(', ')}.`;
    element('taken').hidden = false;
  }

  // Taken without a word (the other tab could not wait): stop at once.
  function taken() {
    playing = false;
    reader = null;
    inputs.length = 0;
    tone(0);
    showTaken();
  }

  // The channel's messages: 'who' (a tab asks who plays), 'here' (the answer of a tab playing,
  // taking the game, or asking or waiting, with when it was opened), 'take' (a tab takes the
  // game over), 'let-go' (the tab that played has let go), 'gone' (the tab that played is
  // closed or its game has ended).
  function post(message) {
    if (channel) channel.postMessage(Object.assign({ tab }, message));
  }

  function onlyTab(start) {
    const me = { opened: performance.timeOrigin, tab };
    let state = 'asking';  // asking, waiting, taking, playing, done (ended, or let go)
    let notice = 0;
    let heard = false;     // while asking: a tab that goes before this one has answered
    let queue = null;      // the wait for the lock (navigator.locks)
    let freeLock = null;   // lets go of the lock
    let letGone = null;    // while taking the game: called once the other tab has let go
    let deadline = 0;
    const here = () => state === 'playing' && playing;
    const first = (a, b) => a.opened < b.opened || (a.opened === b.opened && a.tab < b.tab);
    const play = () => {
      if (state === 'playing' || state === 'done') return;
      state = 'playing';
      clearTimeout(notice);
      element('elsewhere').hidden = true;
      start();
    };
    const waitNotice = () => {
      notice = setTimeout(() => { if (state !== 'playing') element('elsewhere').hidden = false; }, 1000);
    };
    // Without navigator.locks: asks who plays, and plays when no tab that goes first answers.
    const ask = () => {
      state = 'asking';
      heard = false;
      post({ kind: 'who', opened: me.opened });
      setTimeout(() => {
        if (state !== 'asking') return;
        if (!heard) return play();
        state = 'waiting';
        setTimeout(() => { if (state === 'waiting') ask(); }, ASK_AGAIN_MS);
      }, ASK_MS);
    };
    const heardOf = (message) => {
      switch (message.kind) {
        case 'who':
          if (here() || state === 'taking' || state === 'asking' || state === 'waiting')
            post({ kind: 'here', state: here() ? 'playing' : state, opened: me.opened });
          if (state === 'asking' && first(message, me)) heard = true;
          break;
        case 'here':
          if (state === 'asking' && (message.state === 'playing' || message.state === 'taking' || first(message, me)))
            heard = true;
          break;
        case 'gone':
          if (state === 'waiting' && !navigator.locks) ask();
          break;
        case 'take':
          if (here()) {
            post({ kind: 'letting-go' });
            letGo().then(() => post({ kind: 'let-go' }));
          } else if (state === 'asking') {
            heard = true;
          }
          break;
        case 'letting-go':
          // The tab that plays is finishing what it does: wait for it longer.
          if (letGone) deadline = REST_MS + WRITE_MS + 1000;
          break;
        case 'let-go':
          if (letGone) letGone();
          break;
      }
    };
    if (channel) {
      channel.onmessage = (event) => heardOf(event.data);
      window.addEventListener('pagehide', () => { if (here()) post({ kind: 'gone' }); });
    }
    release = () => {
      if (here()) post({ kind: 'gone' });
      state = 'done';
      if (freeLock) freeLock();
    };
    // With navigator.locks: held until the tab is closed or its game ends, or another takes it.
    const hold = () => {
      play();
      return new Promise((done) => { freeLock = done; });
    };
    const takeOver = () => {
      if (state === 'playing' || state === 'taking' || state === 'done') return;
      state = 'taking';
      element('play-here').disabled = true;
      if (queue) queue.abort();
      // The tab that plays says at once that it lets go, then again once it has: a tab that
      // says nothing in LET_GO_MS is not waited for.
      const waited = new Promise((done) => {
        letGone = done;
        deadline = channel ? LET_GO_MS : 0;
        const tick = (from) => setTimeout(() => {
          if (!letGone) return;
          if (performance.now() - from >= deadline) done();
          else tick(from);
        }, 100);
        if (deadline === 0) done();
        else tick(performance.now());
      });
      post({ kind: 'take' });
      waited.then(() => {
        letGone = null;
        if (!navigator.locks) return play();
        navigator.locks.request(TAB_LOCK, { steal: true }, hold).catch(() => { if (playing) taken(); });
      });
    };
    element('play-here').addEventListener('click', takeOver);
    if (sessionStorage.getItem(TAKE_OVER)) {
      sessionStorage.removeItem(TAKE_OVER);
      takeOver();
      return;
    }
    if (navigator.locks) {
      queue = new AbortController();
      navigator.locks.request(TAB_LOCK, { signal: queue.signal }, hold).catch(() => { if (here()) taken(); });
      waitNotice();
    } else if (channel) {
      ask();
      waitNotice();
    } else {
      play();
    }
  }

  // The files as IndexedDB has them, read once this tab may play (a link refused plays nothing):
  // asked for as soon as the page can, beside the game's code still loading.
  // The connection is opened meanwhile: opening reads nothing.
  const filesRead = new Promise((mayPlay) => {
    if (linkRefusal()) return;
    openStore().catch(() => {});
    onlyTab(mayPlay);
  }).then(readStore);
  // A reading that fails before the game's start takes it up is no error of the page's: the
  // start says so (mountFiles).
  filesRead.catch(() => {});
  const storedFiles = () => filesRead;

  function boardNames() {
    try {
      return Module.FS.readdir(GAME_FOLDER).filter((name) => /\.brd$/i.test(name) &&
        Module.FS.isFile(Module.FS.stat(GAME_FOLDER + '/' + name).mode)).sort();
    } catch (error) {
      return [];
    }
  }

  function listBoards() {
    const list = element('boards');
    const chosen = list.value;
    list.replaceChildren(...boardNames().map((name) => new Option(name, name, false, name === chosen)));
    element('download').disabled = list.options.length === 0;
  }

  element('download').addEventListener('click', () => {
    const name = element('boards').value;
    if (!name) return;
    const bytes = Module.FS.readFile(GAME_FOLDER + '/' + name);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });

  // A board the player brings: kept in the game's folder when the board player would play it.
  // A board file is a few hundred bytes: only its first MOST_BOARD_BYTES (and one more, to tell
  // a longer file) are read and handed to the game's check, which looks at the name first; a
  // longer file is refused without reading the rest.
  const MOST_BOARD_BYTES = 65536;

  async function addBoard(file) {
    let bytes;
    try {
      bytes = new Uint8Array(await file.slice(0, MOST_BOARD_BYTES + 1).arrayBuffer());
    } catch (error) {
      say(`${file.name} could not be read (${reason(error)}).`);
      return;
    }
    const name = new TextEncoder().encode(file.name + '\0');
    // Called straight, not through ccall, which takes the game's own wait for a key for a wait
    // of this call: the check itself never waits.
    const memory = Module._malloc(name.length + bytes.length);
    Module.HEAPU8.set(name, memory);
    Module.HEAPU8.set(bytes, memory + name.length);
    const refusal = Module.UTF8ToString(Module._WebBoardRefusal(memory, memory + name.length, bytes.length));
    Module._free(memory);
    if (refusal) {
      say(refusal);
      return;
    }
    if (file.size > MOST_BOARD_BYTES) {
      say(`${file.name} cannot be added: it is ${file.size} bytes long, and a board file is a few hundred.`);
      return;
    }
    Module.FS.writeFile(GAME_FOLDER + '/' + file.name, bytes);
    await syncFiles();
    say(file.name + ' is kept: 5 at the main menu plays it.');
  }

  async function addBoards(files) {
    // A tab another one has taken the game from keeps nothing: its files are no longer current;
    // nor does a page whose game has not started (or never will: a link refused).
    if (!playing || linkRefusal()) return;
    if (!Module.calledRun) {
      say('The game is still starting: add the board once its title shows.');
      return;
    }
    for (const file of files) await addBoard(file);
  }

  element('add').addEventListener('click', () => element('picker').click());
  element('picker').addEventListener('change', () => {
    addBoards(Array.from(element('picker').files));
    element('picker').value = '';
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    addBoards(Array.from(event.dataTransfer.files));
  });

  // ---- what the page shows beside the screen ----
  function say(text) {
    element('message').textContent = text;
  }

  function linkTo(hash) {
    return location.href.replace(/#.*$/, '') + hash;
  }

  // A Copy button. Where the browser gives no clipboard (plain http) or refuses it, the text
  // is selected instead and the page says how to copy it.
  function copier(button, text, shown) {
    button.onclick = () => {
      const refused = () => {
        const range = document.createRange();
        range.selectNodeContents(element(shown));
        const selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
        say('The browser did not let the page copy: the text is selected, copy it with Ctrl-C (or the menu of a long press).');
      };
      if (!navigator.clipboard || !navigator.clipboard.writeText) return refused();
      navigator.clipboard.writeText(text()).then(() => { button.textContent = 'Copied'; }, refused);
    };
    button.textContent = 'Copy';
  }

  function offerCode(code) {
    const box = element('link');
    box.hidden = code === '';
    if (code === '') return;
    const link = element('code-link');
    link.href = linkTo('#code=' + code);
    link.textContent = link.href;
    copier(element('copy-link'), () => link.href, 'code-link');
  }

  function resultLine(line, date) {
    element('result-line').textContent = line;
    copier(element('copy-result'), () => line, 'result-line');
    const link = element('day-link');
    link.href = linkTo('#day=' + date);
    link.textContent = link.href;
    element('result').hidden = false;
  }

  function ended() {
    tone(0);
    // Nothing blinks under the farewell.
    clearInterval(blinkTimer);
    blinkTimer = 0;
    element('farewell').hidden = false;
    release();
  }

  function refused(why) {
    release();
    element('refusal-text').textContent = why;
    element('refusal').hidden = false;
  }

  function playAgain() {
    location.href = location.href.replace(/#.*$/, '');
  }

  element('again').addEventListener('click', playAgain);
  element('taken-back').addEventListener('click', () => {
    sessionStorage.setItem(TAKE_OVER, '1');
    location.reload();
  });
  element('refusal-play').addEventListener('click', playAgain);
  // A new link typed in the address bar plays its board.
  window.addEventListener('hashchange', () => location.reload());

  // ---- the link as the game's command line ----
  // The arguments of the game, or { refusal } for a link the page cannot read: one damaged in
  // its %-escapes, or one that names a board code or a day without giving it.
  function linkRefusal() {
    return linkArguments(location.hash).refusal;
  }

  function linkArguments(hash) {
    let link;
    try {
      link = decodeURIComponent(hash.replace(/^#/, ''));
    } catch (error) {
      return { refusal: 'the link is damaged (a %-escape in it is broken): check it and try again' };
    }
    if (link === '') return [];
    if (link === 'daily') return ['--daily'];
    if (link === 'code=') return { refusal: 'the link ends at #code= and gives no board code: a board\'s link is #code= and its code' };
    if (link === 'day=') return { refusal: 'the link ends at #day= and gives no day: a day\'s link is #day=YYYY-MM-DD' };
    const asked = /^(code|day)=(.*)$/.exec(link);
    if (asked) return ['--' + asked[1], asked[2]];
    return ['--link=' + link];
  }

  // ---- the read-only view for tests and for checks outside the page ----
  function rows() {
    const result = [];
    for (let row = 0; row < ROWS; ++row) {
      let text = '';
      for (let column = 0; column < COLUMNS; ++column) text += glyphText[codes[row * COLUMNS + column]];
      result.push(text);
    }
    return result;
  }

  function cell(column, row) {
    if (!Number.isInteger(column) || !Number.isInteger(row) || column < 1 || column > COLUMNS ||
        row < 1 || row > ROWS)
      return undefined;
    const i = (row - 1) * COLUMNS + (column - 1);
    return { ch: glyphText[codes[i]], colour: colours[i] & 15, blink: (colours[i] & 128) !== 0 };
  }

  Object.defineProperty(window, 'quendarium', {
    value: Object.freeze({ rows, cell }),
    writable: false,
    configurable: false,
  });

  // ---- start ----
  showMute();
  access.onStill(() => {
    keepBlink();
    drawAll();
  });
  window.addEventListener('resize', fit);
  // A line shown or taken away below the screen (a board's link, the result of the day) changes
  // the room left for the screen. The first fit comes with the page's first layout (the
  // observer's first answer), not from a layout forced while the page still loads.
  if (window.ResizeObserver) {
    const watch = new ResizeObserver(() => fit());
    watch.observe(element('notes'));
    watch.observe(element('bar'));
  } else {
    fit();
  }
  glyphBytes.then((bytes) => {
    const view = new DataView(bytes);
    font = new Uint16Array(256 * CELL_HEIGHT);
    for (let i = 0; i < font.length; ++i) font[i] = view.getUint16(2 * i);
    blank = new Uint8Array(256).fill(1);
    for (let i = 0; i < font.length; ++i) if (font[i]) blank[i >> 4] = 0;
    dots = [];
    inks = [];
    mask = null;
    drawAll();
    if (presented) performance.mark('quendarium-present');
  });

  const asked = linkArguments(location.hash);
  // A link the page cannot read starts no game: the refusal, and nothing kept.
  if (linkRefusal()) {
    element('refusal-text').textContent = asked.refusal;
    element('refusal').hidden = false;
  }
  window.Module = {
    web: { glyphs, present, nextInput, keyWaiting, tone, syncFiles, resultLine, offerCode, ended, refused, light: access.light },
    arguments: asked.refusal ? [] : asked,
    noInitialRun: !!asked.refusal,
    preRun: asked.refusal ? [] : [mountFiles],
    instantiateWasm: instantiateGame,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
})();
