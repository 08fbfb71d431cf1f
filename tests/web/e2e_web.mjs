// The browser lane: the web build served on a loopback port to headless Chromium, driven through
// its DevTools protocol. The menu is drawn and moves, Enter starts play and an arrow hops (the
// title follows the frog), Escape returns to the menu (where Enter starts a new game), the settings panel stores the seven lines,
// and the shipped demo replays to the end line the desktop build prints.
//   node --experimental-websocket e2e_web.mjs WEB_DIR [EXPECTED_END_LINE]
// WEB_SHOTS=DIR keeps the screenshots. Exits 1 when a case fails.
import fs from 'node:fs';
import path from 'node:path';
import { collectConsole, launch, waitFor } from './browser.mjs';
import { decodePng, difference, measure } from './picture.mjs';
import { serve } from './static_server.mjs';

const [webDir, expectedEnd] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: e2e_web.mjs WEB_DIR [EXPECTED_END_LINE]');
  process.exit(2);
}
const shots = process.env.WEB_SHOTS;
if (shots) fs.mkdirSync(shots, { recursive: true });
const endLine = /^replay ended at frame (\d+): score (-?\d+), energy (-?\d+)$/;

let failures = 0;
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failures += 1;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

async function picture(session, name) {
  const png = await session.screenshot();
  if (shots) fs.writeFileSync(path.join(shots, `${name}.png`), png);
  return decodePng(png);
}

const title = (session) => session.evaluate('document.title');
// How far the page is (window.pondix.state: downloading, loading, running, ended).
const state = (session) => session.evaluate('window.pondix ? window.pondix.state : ""');
// Closes a message box the game shows (the first visit's note that the settings were missing),
// as a player would with its OK button; says what it said.
async function closeMessage(session) {
  const text = await session.evaluate(`(() => {
    const dialog = document.querySelector('#message-dialog[open]');
    if (!dialog) return '';
    const text = document.getElementById('message-text').textContent;
    dialog.querySelector('button[value=ok]').click();
    return text;
  })()`);
  if (text) console.log(`  closed a message box: ${text}`);
}
// The game drawing its frames, with no message box over it.
async function running(session) {
  await closeMessage(session);
  const now = await state(session);
  if (now === 'ended') throw new Error('the game ended');
  return now === 'running';
}
const inMenu = async (session) => (await running(session)) && (await title(session)) === 'Pondix';

async function openPage(session, query = '') {
  await session.send('Page.navigate', { url: `${server.url}index.html${query}` });
  await waitFor('the page to load', 30000, async () =>
    (await session.evaluate('document.readyState')) === 'complete');
}

const server = await serve(webDir);
const browser = await launch({ width: 800, height: 700 });
const { session } = browser;
const lines = collectConsole(session);
try {
  await check('the menu is drawn and moves', async () => {
    await openPage(session);
    await waitFor('the menu', 60000, () => inMenu(session));
    if ((await title(session)) !== 'Pondix') throw new Error(`the title is "${await title(session)}"`);
    // The menu's camera circles the playfield: a picture of many colours that changes.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const first = await picture(session, 'menu');
    const figures = measure(first);
    console.log(`  menu picture: ${figures.colours} colours, brightness ${figures.mean.toFixed(0)}` +
      ` +- ${figures.spread.toFixed(0)}, commonest colour ${(100 * figures.commonest).toFixed(0)}%`);
    if (figures.colours < 200 || figures.spread < 15 || figures.commonest > 0.6) {
      throw new Error('the page shows no scene');
    }
    await new Promise((resolve) => setTimeout(resolve, 700));
    const moved = difference(first, await picture(session, 'menu-later'));
    console.log(`  moved by ${moved.toFixed(2)} a pixel in 0.7 s`);
    if (moved < 0.5) throw new Error('the menu does not move');
  });

  await check('Enter starts play, an arrow hops, Escape returns to the menu', async () => {
    await session.press('Enter');
    const start = await waitFor('a title with the frog\'s position', 10000, async () => {
      const t = await title(session);
      return /\d/.test(t) ? t : null;
    });
    await session.press('ArrowUp');
    const hopped = await waitFor('the title to follow the hop', 10000, async () => {
      const t = await title(session);
      return t !== start && /\d/.test(t) ? t : null;
    });
    // The hop ends where the title stays put; keys are not read during a hop.
    let landed = hopped;
    let still = 0;
    await waitFor('the hop to end', 10000, async () => {
      const t = await title(session);
      still = t === landed ? still + 1 : 0;
      landed = t;
      return still >= 3;
    }, 150);
    console.log(`  title "${start}", during a hop "${hopped}", landed at "${landed}"`);
    const play = await picture(session, 'play');
    // Escape returns to the menu; the caption keeps the last z, as on the desktop. The camera
    // goes back to its orbit, and Enter there starts a new game at the start line.
    await session.press('Escape');
    await waitFor('the menu\'s picture', 20000, async () =>
      difference(play, await picture(session, 'menu-again')) > 20, 500);
    const kept = await title(session);
    if (kept !== landed) throw new Error(`after Escape the title is "${kept}", not the last z "${landed}"`);
    await session.press('Enter');
    await waitFor(`a new game at "${start}"`, 10000, async () => (await title(session)) === start);
    await waitFor('the hop to end', 10000, async () => {
      const t = await title(session);
      return t === start;
    });
  });

  await check('the settings panel stores the seven lines', async () => {
    const stored = () => session.evaluate(
      'JSON.stringify(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)]))');
    // Seven lines, each ended by a line break, the sizes and the frame delay numbers.
    const settings = (entries) => JSON.parse(entries).find(([, v]) => {
      const l = v.split(/\r?\n/);
      return l.length === 8 && l[7] === '' && [1, 2, 6].every((i) => /^\d+$/.test(l[i]));
    });
    const before = settings(await stored());
    if (!before) throw new Error(`no seven settings lines in the storage: ${await stored()}`);
    // The panel as a player uses it: open, tick flat shading, save (the game restarts with it).
    const changed = await session.evaluate(`(() => {
      document.getElementById('settings-panel').open = true;
      const flat = document.getElementById('setting-flat');
      if (!flat) return 'no flat shading box';
      flat.click();
      document.getElementById('settings-panel').scrollIntoView();
      return 'changed';
    })()`);
    if (changed === 'changed') {
      await picture(session, 'settings');
      await session.evaluate(`window.beforeSaving = true; document.getElementById('settings-save').click()`);
    }
    if (changed !== 'changed') throw new Error(changed);
    const after = await waitFor('the stored settings to change', 5000, async () => {
      const now = settings(await stored());
      return now && now[1] !== before[1] ? now : null;
    });
    const lines = after[1].trim().split(/\r?\n/);
    const was = before[1].trim().split(/\r?\n/);
    console.log(`  ${after[0]}: ${JSON.stringify(after[1])}`);
    if (lines.length !== 7) throw new Error(`${lines.length} lines stored`);
    const differing = lines.map((l, i) => (l !== was[i] ? i + 1 : 0)).filter(Boolean);
    if (differing.join() !== '6') throw new Error(`lines ${differing.join()} changed, not only the flat shading line (6)`);
    await waitFor('the game to start again', 60000, async () =>
      !(await session.evaluate('window.beforeSaving === true')) && running(session));
    // Kept across the restart: in the storage and in the panel.
    const kept = settings(await stored());
    if (!kept || kept[1] !== after[1]) {
      throw new Error(`after the restart the storage holds ${JSON.stringify(kept && kept[1])}`);
    }
    if (!(await session.evaluate(`document.getElementById('setting-flat').checked`))) {
      throw new Error('after the restart the panel shows flat shading off');
    }
  });

  await check('the shipped demo replays to the desktop\'s end', async () => {
    lines.length = 0;
    await openPage(session, '?replay=demo&timedemo');
    const line = await waitFor('the replay\'s end line', 240000, () => lines.find((l) => endLine.test(l)), 250);
    console.log(`  ${line}`);
    for (const l of lines.filter((l) => /fps|frames/i.test(l))) console.log(`  ${l}`);
    if (expectedEnd && line !== expectedEnd) throw new Error(`the desktop build ended "${expectedEnd}"`);
    await picture(session, 'demo-end');
  });
} finally {
  const uncaught = lines.filter((l) => l.startsWith('uncaught'));
  for (const l of uncaught) console.log(`  page: ${l}`);
  await browser.close();
  await server.close();
}
process.exit(failures ? 1 : 0);
