// The page for every player: the screen's text for a screen reader, with the lights named in
// words and what a key changed said aloud; the keyboard alone reaching every control of the page;
// the overlays taking the focus; the still screen of a player who asked for less motion.
//
// front.js draws the cells and calls quendariumAccess.changed() after each change of them, and
// light() for each light the game names; the text is read back through window.quendarium.
'use strict';

(function () {
  const COLUMNS = 80;
  const ROWS = 25;
  const SETTLE_MS = 120;  // what a key changed is said once the screen has stood still this long

  const element = (id) => document.getElementById(id);
  const canvas = element('screen');

  // ---- the screen's text ----
  // The lights the game named, by the cell of their letter: the letter and the state (0 off,
  // 1..3 the number of the light's ON colour). A light stays named while its cell shows its letter.
  const lights = new Map();

  function light(column, row, letter, state) {
    lights.set((row - 1) * COLUMNS + (column - 1), { letter: String.fromCharCode(letter), state });
  }

  function lightName(named) {
    return named.letter + ' ' + (named.state === 0 ? 'off' : 'colour ' + named.state);
  }

  // The lines, the frame and the bars are drawing, not text: a reader is given blanks for them.
  function drawing(ch) {
    const code = ch.codePointAt(0);
    return (code >= 0x2500 && code <= 0x259f) || ch === '\u00a0';
  }

  // A row as a reader should hear it: its runs of text (two blanks or more part them, one is
  // left between them), each light a run of its own, by name, a comma between lights.
  function readRow(text, row) {
    const runs = [];
    let run = '';
    let blanks = 0;
    const end = () => {
      if (run.trim()) runs.push({ text: run.trim() });
      run = '';
      blanks = 0;
    };
    const chars = Array.from(text);
    for (let column = 0; column < COLUMNS; ++column) {
      const named = lights.get(row * COLUMNS + column);
      if (named) {
        end();
        runs.push({ text: lightName(named), light: row * COLUMNS + column });
        continue;
      }
      const ch = drawing(chars[column]) ? ' ' : chars[column];
      if (ch === ' ') {
        if (++blanks >= 2 && run) end();
        else if (run) run += ' ';
      } else {
        if (blanks >= 2) end();
        blanks = 0;
        run += ch;
      }
    }
    end();
    return runs;
  }

  function reading() {
    const text = window.quendarium.rows();
    // A light whose letter no longer shows is no longer on the screen.
    for (const [at, named] of lights)
      if (Array.from(text[Math.floor(at / COLUMNS)])[at % COLUMNS] !== named.letter) lights.delete(at);
    return text.map(readRow);
  }

  const rowsShown = element('rows');
  const lines = [];
  for (let row = 0; row < ROWS; ++row) {
    const line = document.createElement('div');
    rowsShown.append(line);
    lines.push(line);
  }

  const apart = (runs, i) => (runs[i].light !== undefined || runs[i - 1].light !== undefined ? ', ' : ' ');
  const texts = (runs) => runs.map((run, i) => (i ? apart(runs, i) : '') + run.text).join('');

  function showRow(line, runs) {
    const parts = [];
    runs.forEach((run, i) => {
      if (i) parts.push(apart(runs, i));
      const part = document.createElement('span');
      part.textContent = run.text;
      parts.push(part);
    });
    line.replaceChildren(...parts);
  }

  // ---- what a key changed, said politely ----
  const said = element('said');
  let heard = null;  // the reading of the screen as it was last said
  let settle = 0;

  function say() {
    settle = 0;
    const now = reading();
    now.forEach((runs, row) => showRow(lines[row], runs));
    const changedRows = heard ? now.map((runs, row) => texts(runs) !== texts(heard[row])) : now.map(() => true);
    const changed = changedRows.filter(Boolean).length;
    let words = [];
    if (changed > 8) {
      // A new screen: all of it.
      words = now.map(texts).filter((line) => line !== '');
    } else {
      for (let row = 0; row < ROWS; ++row) {
        if (!changedRows[row]) continue;
        const before = new Set(heard[row].map((run) => run.text));
        const lit = now[row].filter((run) => run.light !== undefined);
        // On a row of lights, the lights that changed; elsewhere the row as it stands.
        if (lit.length) words.push(...lit.filter((run) => !before.has(run.text)).map((run) => run.text));
        else if (texts(now[row])) words.push(texts(now[row]));
      }
    }
    heard = now;
    if (words.length) said.textContent = words.join('. ');
  }

  function changed() {
    clearTimeout(settle);
    settle = setTimeout(say, SETTLE_MS);
  }

  // ---- the keyboard alone ----
  // Keys struck on a control of the page are its own: a text field's or a list's every key, a
  // button's or a link's Enter and Space. Every other key is the game's; Tab never is (it moves
  // between the screen and the controls).
  function ownKey(event) {
    const target = event.target;
    if (!target || target === canvas || target === document.body || target === element('typing')) return false;
    const tag = target.tagName;
    if (tag === 'INPUT' || tag === 'SELECT' || tag === 'TEXTAREA') return true;
    if (tag === 'BUTTON' || tag === 'A') return event.key === 'Enter' || event.key === ' ';
    return false;
  }

  // A control used with the mouse or a finger gives the keys back to the game at once; one used
  // from the keyboard keeps the focus, so that Tab goes on from there.
  // The focus is marked once Tab has moved it, until the next click or tap.
  let pointing = false;
  document.addEventListener('pointerdown', () => {
    pointing = true;
    document.body.classList.remove('keyed');
  }, true);
  document.addEventListener('keydown', (event) => {
    pointing = false;
    if (event.key === 'Tab') document.body.classList.add('keyed');
  }, true);
  const giveBack = (event) => {
    if (pointing && event.target !== element('typing')) event.target.blur();
  };
  for (const control of document.querySelectorAll('#notes button, #bar button, #bar select')) {
    control.addEventListener('click', giveBack);
    control.addEventListener('change', giveBack);
  }

  // An overlay, once it shows, holds the focus on its button, and what is behind it cannot be
  // reached until it goes; the keys are the screen's again after it.
  const overlays = Array.from(document.querySelectorAll('.over'));
  function overlaid() {
    const shown = overlays.find((over) => !over.hidden);
    for (const child of document.body.children)
      if (child.tagName !== 'SCRIPT') child.inert = shown !== undefined && child !== shown;
    if (shown) {
      const button = shown.querySelector('button');
      if (button && !shown.contains(document.activeElement)) button.focus();
    } else if (!document.activeElement || document.activeElement === document.body ||
               overlays.some((over) => over.contains(document.activeElement))) {
      canvas.focus({ preventScroll: true });
    }
  }
  // The screen has the keys from the start: it takes the focus here once the tab may play (the
  // notice of another tab playing put away), not while the page still loads, when a focus would
  // lay the page out before its time.
  const watch = new MutationObserver(overlaid);
  for (const over of overlays) watch.observe(over, { attributes: true, attributeFilter: ['hidden'] });

  // ---- less motion ----
  const lessMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
  function still() {
    return !!(lessMotion && lessMotion.matches);
  }
  function onStill(then) {
    if (lessMotion && lessMotion.addEventListener) lessMotion.addEventListener('change', then);
  }

  window.quendariumAccess = Object.freeze({ light, changed, ownKey, still, onStill });
})();
