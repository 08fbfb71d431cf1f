// Watch on the board in headless Chromium: the game's page links Watch to the web build the board
// serves, and the page plays that very recording to the end line --verify prints.
//   node e2e_board_watch.mjs BOARD_URL GAME_ID EXPECTED_END_LINE
// BOARD_SHOTS=DIR keeps pictures of the top list, the player, the game and Watch.
import fs from 'node:fs';
import path from 'node:path';
import { collectConsole, launch, waitFor } from '../web/browser.mjs';

const [boardUrl, id, expectedEnd] = process.argv.slice(2);
const shots = process.env.BOARD_SHOTS;
if (shots) fs.mkdirSync(shots, { recursive: true });
const endLine = /^replay ended at frame (\d+): score (-?\d+), energy (-?\d+)$/;

const browser = await launch({ width: 900, height: 700 });
const { session } = browser;
const lines = collectConsole(session);
let failed = false;

async function open(url) {
  await session.send('Page.navigate', { url });
  await waitFor(`${url} to load`, 30000, async () =>
    (await session.evaluate('document.readyState')) === 'complete');
}
async function picture(name) {
  if (shots) fs.writeFileSync(path.join(shots, `${name}.png`), await session.screenshot());
}

try {
  await open(boardUrl);
  await picture('board-top');
  await open(`${boardUrl}players/frog`);
  await picture('board-player');
  await open(`${boardUrl}games/${id}`);
  await picture('board-game');
  // The Watch link as the game's page gives it, followed on the board's own origin. The replay
  // runs as a timedemo (no waiting between frames) so the whole game plays in the lane's time.
  const watch = await session.evaluate(
    `[...document.querySelectorAll('a')].find((a) => a.textContent === 'Watch')?.href ?? ''`);
  if (!watch.startsWith(`${boardUrl}play/index.html?replay=/games/${id}.replay`)) {
    throw new Error(`the game page's Watch link is "${watch}"`);
  }
  lines.length = 0;
  await open(`${watch}&timedemo`);
  const line = await waitFor('the replay\'s end line', 300000, () => lines.find((l) => endLine.test(l)), 250);
  console.log(`  Watch: ${line}`);
  await picture('board-watch-end');
  if (!line.endsWith('score 60, energy 40')) throw new Error(`Watch ended "${line}"`);
  if (expectedEnd && line !== expectedEnd) throw new Error(`--verify ended "${expectedEnd}"`);
} catch (error) {
  failed = true;
  console.log(`  FAIL ${error.message}`);
  for (const l of lines.slice(-10)) console.log(`  page: ${l}`);
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
