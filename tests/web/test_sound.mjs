// The page's tones: no sound before the first key or click (browsers allow none), then a square
// wave whose pitches last as long as the terminal's cues; the mute switch silences them and is
// remembered across a reload. The page's Web Audio is replaced by a recorder before it loads.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSession, waitForText, typeKeys } from './lib.mjs';

// Records each AudioContext made and each change of pitch, with its time (performance.now()).
function recordAudio() {
  window.audioLog = { contexts: 0, steps: [] };
  const note = (hertz) => window.audioLog.steps.push({ hertz, at: performance.now() });
  class Param {
    setValueAtTime(value) { this.value = value; note(value); }
  }
  class Oscillator {
    constructor() { this.frequency = new Param(); this.type = 'sine'; }
    connect() {}
    disconnect() {}
    start() { window.audioLog.type = this.type; }
    stop() { note(0); }
  }
  window.AudioContext = class {
    constructor() { window.audioLog.contexts += 1; this.currentTime = 0; this.destination = {}; }
    createGain() { return { gain: { value: 1 }, connect() {} }; }
    createOscillator() { return new Oscillator(); }
  };
}

// The pitches of the steps, each with how long it sounded.
function notes(steps) {
  const result = [];
  for (let i = 0; i + 1 < steps.length; ++i)
    if (steps[i].hertz > 0) result.push([steps[i].hertz, steps[i + 1].at - steps[i].at]);
  return result;
}

test('tones start at the first key, sound as the terminal cues do, and the mute switch is kept', async () => {
  const session = await startSession();
  try {
    const page = await session.browser.newPage();
    await page.evaluateOnNewDocument(recordAudio);
    await page.goto(session.url);
    await waitForText(page, 'Press ENTER to continue . . .');
    assert.equal(await page.evaluate(() => window.audioLog.contexts), 0, 'no audio before a gesture');
    await typeKeys(page, 'Enter');
    await waitForText(page, 'Please enter a choice:');
    assert.equal(await page.evaluate(() => window.audioLog.contexts), 1);
    // The three-note cue of a menu choice: 220 Hz for 24 ms, 400 for 70, 300 for 42.
    await page.evaluate(() => { window.audioLog.steps = []; });
    await typeKeys(page, '7');
    await waitForText(page, 'HIGH SCORES FOR');
    await page.waitForFunction(() => window.audioLog.steps.length >= 4 && window.audioLog.steps.at(-1).hertz === 0);
    const cue = notes(await page.evaluate(() => window.audioLog.steps));
    assert.equal(await page.evaluate(() => window.audioLog.type), 'square');
    assert.deepEqual(cue.map(([hertz]) => hertz), [220, 400, 300]);
    [24, 70, 42].forEach((ms, i) => assert.ok(Math.abs(cue[i][1] - ms) <= 8, `note ${i + 1}: ${cue[i][1].toFixed(1)} ms, not ${ms}`));

    // Muted: the same screens, no tones; after a reload the switch is still off.
    await page.click('#mute');
    assert.equal(await page.$eval('#mute', (b) => b.textContent), 'Sound: off');
    await page.reload();
    await waitForText(page, 'Press ENTER to continue . . .');
    assert.equal(await page.$eval('#mute', (b) => b.textContent), 'Sound: off');
    await typeKeys(page, 'Enter');
    await waitForText(page, 'Please enter a choice:');
    await typeKeys(page, '7');
    await waitForText(page, 'HIGH SCORES FOR');
    await new Promise((done) => setTimeout(done, 300));
    assert.deepEqual(await page.evaluate(() => window.audioLog.steps.filter((s) => s.hertz > 0)), []);
    await page.click('#mute');
    assert.equal(await page.$eval('#mute', (b) => b.textContent), 'Sound: on');
  } finally {
    await session.close();
  }
});
