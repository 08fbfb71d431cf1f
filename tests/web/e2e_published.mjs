// The page as a published game, in headless Chromium: its folder holds only what a web server
// serves, the data travels packed, it fits a phone's screen keeping 4:3, it can be installed
// (a manifest with the frog's icon), it plays offline after a first visit (the server stopped,
// the page reloaded) and takes a changed page when online, and served by a board (pondix-board in BIN_DIR, on a loopback port) it
// sends a game there and shows its rank, or the board's words when it refuses.
//   node e2e_published.mjs WEB_DIR [BIN_DIR]
// WEB_SHOTS=DIR keeps the pictures. Exits 1 when a case fails.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, waitFor } from './browser.mjs';
import { check, failed, keepPicture, openPage, running, sleep, storedReplay } from './lane.mjs';
import { serve } from './static_server.mjs';

const [webDir, binDir] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: e2e_published.mjs WEB_DIR [BIN_DIR]');
  process.exit(2);
}

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// A free loopback port.
const freePort = () => new Promise((resolve, reject) => {
  const probe = net.createServer();
  probe.on('error', reject);
  probe.listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

// pondix-board from BIN_DIR serving the web build under /play/, with the check and the art beside it
// and a database of its own.
async function startBoard() {
  const board = path.join(binDir, 'pondix-board');
  if (!fs.existsSync(board)) throw new Error(`no ${board}: build the board (target pondix-board)`);
  const state = fs.mkdtempSync(path.join(os.tmpdir(), 'pondix-board-'));
  const port = await freePort();
  let log = '';
  const child = spawn(board, ['--port', String(port), '--web', path.resolve(webDir), '--data', binDir,
    '--check', path.join(binDir, 'pondix-check'), '--db', path.join(state, 'board.sqlite'),
    // The lane's builds carry the address sanitizer, whose reserved address space the check's
    // default memory limit would refuse.
    '--check-memory', '0', '--temp', state],
  { stdio: ['ignore', 'pipe', 'pipe'] });
  child.stdout.on('data', (chunk) => { log += chunk; });
  child.stderr.on('data', (chunk) => { log += chunk; });
  const url = `http://127.0.0.1:${port}/`;
  try {
    await waitFor('the board to answer', 20000, () => fetch(`${url}api/`).then((r) => r.ok, () => false), 200);
  } catch (error) {
    child.kill('SIGKILL');
    throw new Error(`${error.message}: ${log.trim().split('\n').slice(-3).join(' | ')}`);
  }
  return {
    url,
    log: () => log,
    stop: async () => {
      child.kill('SIGTERM');
      await new Promise((resolve) => child.once('exit', resolve));
      fs.rmSync(state, { recursive: true, force: true });
    },
  };
}
const menu = (s, ms = 90000) => waitFor('the menu', ms, () => running(s));

await check('the folder holds only what a web server serves', async () => {
  const entries = fs.readdirSync(webDir, { withFileTypes: true });
  const odd = entries.filter((e) => !e.isFile() || e.name.startsWith('.') ||
    !/\.(html|js|json|css|gz|png|webmanifest)$/.test(e.name)).map((e) => e.name);
  if (odd.length) throw new Error(`it also holds ${odd.join(', ')}`);
  const files = JSON.parse(fs.readFileSync(path.join(webDir, 'game-files.json'), 'utf8'));
  for (const name of [files.data, files.code]) {
    const packed = fs.readFileSync(path.join(webDir, name));
    if (packed[0] !== 0x1f || packed[1] !== 0x8b) throw new Error(`${name} is not gzip`);
  }
  const manifest = JSON.parse(fs.readFileSync(path.join(webDir, 'manifest.webmanifest'), 'utf8'));
  const icons = manifest.icons.filter((i) => fs.existsSync(path.join(webDir, i.src)));
  if (!icons.some((i) => parseInt(i.sizes, 10) >= 144)) throw new Error('no icon large enough to install');
});

const server = await serve(webDir);
try {
  await check('on a phone the game fits the screen keeping 4:3', async () => {
    const browser = await launch({ width: 390, height: 844 });
    try {
      const { session } = browser;
      await session.send('Emulation.setDeviceMetricsOverride',
        { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
      await openPage(session, `${server.url}index.html`);
      await menu(session);
      const box = await session.evaluate(`(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        const panel = document.getElementById('replays-panel').getBoundingClientRect();
        return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width,
          height: r.height, panelTop: panel.top, page: document.documentElement.scrollWidth,
          size: canvas.width + 'x' + canvas.height };
      })()`);
      await keepPicture(session, 'phone-390x844');
      console.log(`  canvas ${box.width.toFixed(0)} x ${box.height.toFixed(0)} at ` +
        `${box.left.toFixed(0)},${box.top.toFixed(0)}; page ${box.page} wide; the game draws ${box.size}`);
      if (box.left < 0 || box.right > 390 || box.page > 390) throw new Error('the game is wider than the screen');
      if (Math.abs(box.width / box.height - 4 / 3) > 0.02) throw new Error('the game is not 4:3');
      if (box.width < 300) throw new Error('the game is far smaller than the screen');
      if (box.panelTop < box.bottom) throw new Error('the panels are not under the game');
      // 382 CSS pixels at 3 device pixels each: a first visit draws the largest size not enlarged.
      if (box.size !== '1024x768') throw new Error(`a first visit draws ${box.size}`);
    } finally {
      await browser.close();
    }
  });

  await check('after a first visit the page plays offline', async () => {
    const site = await serve(webDir);  // a server of its own, stopped halfway
    const browser = await launch({ width: 800, height: 700 });
    try {
      const { session } = browser;
      await openPage(session, `${site.url}index.html`);
      await menu(session);
      await waitFor('the service worker', 60000, () =>
        session.evaluate('!!(navigator.serviceWorker && navigator.serviceWorker.controller)'), 250);
      await site.close();
      await session.send('Page.reload', { ignoreCache: false });
      await menu(session);
      await keepPicture(session, 'offline');
      const online = await waitFor('a request to fail', 5000, () =>
        session.evaluate(`fetch('manifest-nowhere.json').then(() => 'answered', () => 'offline')`));
      console.log(`  the server is gone (${online}); the menu runs`);
      if (online !== 'offline') throw new Error('the server still answers');
    } finally {
      await browser.close();
    }
  });

  await check('a changed page replaces the one kept for offline play', async () => {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'pondix-site-'));
    fs.cpSync(webDir, copy, { recursive: true });
    const site = await serve(copy);
    const browser = await launch({ width: 800, height: 700 });
    try {
      const { session } = browser;
      const kept = () => session.evaluate(`caches.keys().then((k) => k.filter((n) => /^pondix-[0-9a-f]+$/.test(n)))`);
      await openPage(session, `${site.url}index.html`);
      await menu(session);
      await waitFor('the service worker', 60000, () =>
        session.evaluate('!!(navigator.serviceWorker && navigator.serviceWorker.controller)'), 250);
      const before = await kept();
      // The page changes on the server, and the build writes its worker again.
      fs.appendFileSync(path.join(copy, 'page.css'), '\n#canvas { --changed: 1; }\n');
      const stamp = spawnSync('cmake', [`-DSITE=${copy}`, `-DTEMPLATE=${root}/web/sw.js.in`, '-P',
        `${root}/web/stamp_site.cmake`], { encoding: 'utf8' });
      if (stamp.status !== 0) throw new Error(`stamp_site.cmake: ${stamp.stderr}`);
      await openPage(session, `${site.url}index.html`);
      const after = await waitFor('the new worker\'s cache alone', 60000, async () => {
        const now = await kept();
        return now.length === 1 && now[0] !== before[0] ? now : null;
      }, 250);
      await openPage(session, `${site.url}index.html`);
      const css = await session.evaluate(`fetch('page.css').then((r) => r.text())`);
      console.log(`  cache ${before.join()} replaced by ${after.join()}`);
      if (!css.includes('--changed')) throw new Error('the page still gets the old page.css');
    } finally {
      await browser.close();
      await site.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  });

  await check('the page sends a game to the board and shows its rank or the board\'s words', async () => {
    const board = await startBoard();
    const browser = await launch({ width: 800, height: 900 });
    try {
      const { session } = browser;
      await openPage(session, `${board.url}play/index.html`);
      await menu(session);
      await waitFor('the board\'s buttons', 10000, () => session.evaluate(`!document.getElementById('board').hidden`));
      // A short game: start, one hop, back to the menu; it is kept as the last game.
      await session.press('Enter');
      await waitFor('play', 10000, async () => /\d/.test(await session.evaluate('document.title')));
      await session.press('ArrowUp');
      await sleep(1500);
      await session.press('Escape');
      await waitFor('the last game kept', 20000, () => storedReplay(session, 'last'), 250);
      const send = async (name) => {
        await session.evaluate(`document.getElementById('replays-panel').open = true;
          document.getElementById('board-answer').textContent = '';
          document.querySelector('[data-send=last]').click()`);
        if (name) {
          await waitFor('the name asked', 5000, () => session.evaluate(`!!document.querySelector('#input-dialog[open]')`));
          await session.evaluate(`document.getElementById('input-text').value = ${JSON.stringify(name)};
            document.getElementById('input-dialog').close('ok')`);
        }
        return waitFor('the board\'s answer', 60000, () => session.evaluate(`(() => {
          const t = document.getElementById('board-answer').textContent;
          return t && t !== 'Sending…' ? t : '';
        })()`), 250);
      };
      const accepted = await send('Frog Tester');
      const link = await session.evaluate(`document.getElementById('board-game').href`);
      await session.evaluate(`document.getElementById('board').scrollIntoView()`);
      await keepPicture(session, 'board-sent');
      console.log(`  ${accepted} ${link}`);
      if (!/number \d+ on the board/.test(accepted)) throw new Error(`the page said "${accepted}"`);
      const page = await fetch(link);
      if (!page.ok || !new URL(link).pathname.startsWith('/games/')) throw new Error(`${link} answered ${page.status}`);
      // Another player's key with the same name: the board refuses, and the page says its words.
      await session.evaluate(`localStorage.removeItem('pondix.board-key');
        localStorage.removeItem('pondix.board-name')`);
      const refused = await send('Frog Tester');
      console.log(`  ${refused}`);
      if (!/refused the game \(409\)/.test(refused)) throw new Error(`the page said "${refused}"`);
    } finally {
      await browser.close();
      await board.stop();
    }
  });
} finally {
  await server.close();
}
process.exit(failed() ? 1 : 0);
