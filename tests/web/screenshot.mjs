// The README's picture of the page: the board of the day of 2026-12-26 (three ON colours) in the
// board player after two presses, in headless chromium at 1000 x 640, the page's bar and the
// board's link below the screen.
//
//   node tests/web/screenshot.mjs OUT.png      (scripts/web.sh --screenshot runs it)
import { startSession, waitForText, waitFor, typeKeys } from './lib.mjs';

const out = process.argv[2] || 'docs/screenshot-web.png';
const session = await startSession();
try {
  const page = await session.open('#day=2026-12-26');
  await typeKeys(page, 'Enter');
  await waitForText(page, 'MOVE?');
  for (const key of ['m', 'h']) {
    await typeKeys(page, key);
    await waitFor(page, (k) => window.quendarium.rows()[18].includes('LAST MOVE:  ' + k), key.toUpperCase());
  }
  // The cursor and blinking text in their shown half of the blink.
  await page.evaluate(() => new Promise((done) => setTimeout(done, 50)));
  await page.screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  await session.close();
}
