// The page's front end: draws the game's 80x25 cells on a canvas from a bitmap font of code
// page 437, turns keys and clicks into the game's keys and clicks, sounds the tones through Web
// Audio, keeps the game's files in IndexedDB (emscripten's IDBFS) and shows what the game offers
// beside the screen: the link of a board's code, the result of the board of the day, the
// farewell. The C++ side (web_host.cpp) calls the functions of Module.web.
//
// The canvas draws only the cells that changed, and nothing runs while the game waits for a key
// but the blink of blinking text and of the cursor, twice a second, and only while either shows
// (and never for a player who asked for less motion). What a screen reader and the keyboard alone
// need is in access.js, loaded first.
'use strict';

(function () {
  const COLUMNS = 80;
  const ROWS = 25;
  const CELLS = COLUMNS * ROWS;
  const CELL_WIDTH = 9;
  const CELL_HEIGHT = 16;
  const BLINK_MS = 500;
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
  let blinkOff = false;  // the off half of the blink: blinking text and the cursor not drawn
  let blinkTimer = 0;
  let presented = false;  // the game has shown its cells once

  function ink(colour) {
    if (inks[colour]) return inks[colour];
    const strip = document.createElement('canvas');
    strip.width = 256 * CELL_WIDTH;
    strip.height = CELL_HEIGHT;
    const pixels = new ImageData(strip.width, strip.height);
    const rgb = parseInt(PALETTE[colour].slice(1), 16);
    for (let code = 0; code < 256; ++code)
      for (let y = 0; y < CELL_HEIGHT; ++y) {
        const bits = font[code * CELL_HEIGHT + y];
        for (let x = 0; x < CELL_WIDTH; ++x) {
          if (!(bits & (0x8000 >> x))) continue;
          const p = (y * strip.width + code * CELL_WIDTH + x) * 4;
          pixels.data[p] = rgb >> 16;
          pixels.data[p + 1] = (rgb >> 8) & 255;
          pixels.data[p + 2] = rgb & 255;
          pixels.data[p + 3] = 255;
        }
      }
    strip.getContext('2d').putImageData(pixels, 0, 0);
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
    if (!(colours[i] & 128) || !blinkOff)
      context.drawImage(ink(shown), codes[i] * CELL_WIDTH, 0, CELL_WIDTH, CELL_HEIGHT, x, y, w, h);
    // The cursor: an underline in the cell's colour, as the console shows it.
    if (cursor.visible && cursor.at === i && !blinkOff) {
      context.fillStyle = PALETTE[colour];
      context.fillRect(x, y + 13 * scale, w, 2 * scale);
    }
  }

  function drawAll() {
    if (!font) return;
    for (let i = 0; i < CELLS; ++i) drawCell(i);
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
    presented = true;
    if (font) {
      for (const i of changed) drawCell(i);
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
    if (!playing) return;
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
    return new Promise((give) => { reader = give; });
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
  let syncing = Promise.resolve();
  const stored = new Map();  // each file's bytes as IndexedDB last got them
  let stamp = 0;             // the last time given to a changed file

  function sameBytes(a, b) {
    if (!a || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // IDBFS writes a file only when its time differs from the stored one: a file whose bytes
  // changed is given a time of its own first, later than any before, so that two saves within
  // one tick of the clock are both written.
  function markChanged() {
    const FS = Module.FS;
    const names = new Set();
    for (const name of FS.readdir(GAME_FOLDER)) {
      const path = GAME_FOLDER + '/' + name;
      if (!FS.isFile(FS.stat(path).mode)) continue;
      names.add(name);
      const bytes = FS.readFile(path);
      if (sameBytes(stored.get(name), bytes)) continue;
      stamp = Math.max(stamp + 1, Date.now());
      FS.utime(path, stamp, stamp);
      stored.set(name, bytes);
    }
    for (const name of stored.keys()) if (!names.has(name)) stored.delete(name);
  }

  // IDBFS answers once its writes are made, which is before IndexedDB has committed them: a
  // read of the same store begins only after that commit, so its end is the moment the files
  // are safe, even from a tab closed at once.
  function committed(done) {
    const IDBFS = Module.FS.filesystems.IDBFS;
    IDBFS.getDB(GAME_FOLDER, (error, db) => {
      if (error) return done();
      const reading = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
      reading.oncomplete = reading.onerror = reading.onabort = () => done();
      reading.objectStore(IDBFS.DB_STORE_NAME).count();
    });
  }

  // Writes the game's folder through to IndexedDB, one write after the other.
  function syncFiles() {
    if (!playing) return Promise.resolve();
    syncing = syncing.then(() => new Promise((done) => {
      markChanged();
      Module.FS.syncfs(false, (error) => {
        if (error) say('The browser did not keep the files: ' + error);
        committed(done);
      });
    }));
    return syncing.then(listBoards);
  }

  function mountFiles() {
    const FS = Module.FS;
    FS.mkdir(GAME_FOLDER);
    // Every write to IndexedDB, the page's own and those of the game's fsync, goes through here:
    // none once another tab has the game.
    const IDBFS = FS.filesystems.IDBFS;
    const write = IDBFS.syncfs;
    IDBFS.syncfs = (mount, populate, done) => (playing ? write(mount, populate, done) : done(null));
    FS.mount(IDBFS, {}, GAME_FOLDER);
    Module.addRunDependency('quendarium-files');
    onlyTab(() => FS.syncfs(true, (error) => {
      if (error) say('The browser gave back no files: ' + error);
      for (const name of FS.readdir(GAME_FOLDER)) {
        const path = GAME_FOLDER + '/' + name;
        if (FS.isFile(FS.stat(path).mode)) {
          stored.set(name, FS.readFile(path));
          stamp = Math.max(stamp, FS.stat(path).mtime.getTime());
        }
      }
      Module.removeRunDependency('quendarium-files');
      listBoards();
    }));
  }

  // ---- one tab at a time ----
  // Each tab keeps the game's files in its own memory and writes them all to IndexedDB at every
  // save, so two tabs playing at once would each undo the other's saves. The tab holding the
  // lock plays; another waits for it (and starts once that tab is closed), or takes the game over
  // at the player's word, and the tab it was taken from stops: no more keys, no more writes.
  const TAB_LOCK = 'quendarium-game';
  const TAKE_OVER = 'quendarium.take-over';  // set in this tab's session: take the game at once
  let playing = true;
  let release = () => {};  // lets go of the lock: the game here has ended, or never began

  function onlyTab(start) {
    if (!navigator.locks) return start();
    const queue = new AbortController();
    let started = false;
    let stealing = false;
    let notice = 0;
    const play = () => {
      if (started) return;
      started = true;
      clearTimeout(notice);
      element('elsewhere').hidden = true;
      start();
    };
    // Held until the tab is closed or its game ends, or until another tab takes it.
    const hold = () => {
      play();
      return new Promise((done) => { release = done; });
    };
    const taken = () => {
      playing = false;
      reader = null;
      inputs.length = 0;
      tone(0);
      element('taken').hidden = false;
    };
    const takeOver = () => {
      stealing = true;
      queue.abort();
      navigator.locks.request(TAB_LOCK, { steal: true }, hold).catch(taken);
    };
    element('play-here').addEventListener('click', takeOver);
    if (sessionStorage.getItem(TAKE_OVER)) {
      sessionStorage.removeItem(TAKE_OVER);
      takeOver();
      return;
    }
    navigator.locks.request(TAB_LOCK, { signal: queue.signal }, hold).catch(() => { if (!stealing) taken(); });
    notice = setTimeout(() => { if (!started) element('elsewhere').hidden = false; }, 1000);
  }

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
  async function addBoard(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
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
    Module.FS.writeFile(GAME_FOLDER + '/' + file.name, bytes);
    await syncFiles();
    say(file.name + ' is kept: 5 at the main menu plays it.');
  }

  async function addBoards(files) {
    // A tab another one has taken the game from keeps nothing: its files are no longer current.
    if (!playing) return;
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

  function copier(button, text) {
    button.onclick = () => {
      navigator.clipboard.writeText(text()).then(() => { button.textContent = 'Copied'; }, () => {});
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
    copier(element('copy-link'), () => link.href);
  }

  function resultLine(line, date) {
    element('result-line').textContent = line;
    copier(element('copy-result'), () => line);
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
  function linkArguments(hash) {
    const link = decodeURIComponent(hash.replace(/^#/, ''));
    if (link === '') return [];
    if (link === 'daily') return ['--daily'];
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
  // the room left for the screen.
  if (window.ResizeObserver) {
    const watch = new ResizeObserver(() => fit());
    watch.observe(element('notes'));
    watch.observe(element('bar'));
  }
  fit();
  fetch('glyphs.bin').then((answer) => answer.arrayBuffer()).then((bytes) => {
    const view = new DataView(bytes);
    font = new Uint16Array(256 * CELL_HEIGHT);
    for (let i = 0; i < font.length; ++i) font[i] = view.getUint16(2 * i);
    inks = [];
    drawAll();
    if (presented) performance.mark('quendarium-present');
  });

  window.Module = {
    web: { glyphs, present, nextInput, keyWaiting, tone, syncFiles, resultLine, offerCode, ended, refused, light: access.light },
    arguments: linkArguments(location.hash),
    preRun: [mountFiles],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
})();
