// The page's own duties, in headless Chromium against the web build on a loopback port: one tab
// records while another only watches (and `best` stays as the recording tab kept it), the
// session before is watched, `?replay=` takes addresses of the page's own site only and reads
// no more than a replay may hold, says the server's answer in the player's words, a replay file
// too large to keep is refused with words, stored settings the game cannot use are reported and
// replaced, a browser without WebGL 2 is told so, and "linkout" reports a blocked tab only when
// it was blocked.
//   node e2e_page.mjs WEB_DIR
// WEB_SHOTS=DIR keeps the pictures. Exits 1 when a case fails.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { collectConsole, launch, waitFor } from './browser.mjs';
import {
  check, closeMessage, failed, keepPicture, messageText, openPage, running, sleep, state,
  storedReplay,
} from './lane.mjs';
import { serve } from './static_server.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: e2e_page.mjs WEB_DIR');
  process.exit(2);
}
const MB = 1024 * 1024;
const defaults = 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n';

// An answer far longer than a replay may be: 1 MB at a time, as fast as the page reads, up to
// 512 MB. (The browser's network layers read some megabytes ahead of the page.)
let endlessSent = 0;
function endless(request, response) {
  response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Cache-Control': 'no-cache' });
  const chunk = Buffer.alloc(MB, 0x41);
  const more = () => {
    while (endlessSent < 512 * MB) {
      endlessSent += chunk.length;
      if (!response.write(chunk)) return;
    }
    response.end();
  };
  response.on('drain', more);
  more();
}

const server = await serve(webDir, { '/endless.replay': endless });
const other = await serve(webDir);  // another site: another port of the same host
const page = (query = '') => `${server.url}index.html${query}`;
const browser = await launch({ width: 800, height: 700 });
const { session } = browser;
const lines = collectConsole(session);
const fixtures = fs.mkdtempSync(path.join(os.tmpdir(), 'pondix-page-'));

// Waits for the game's menu, closing the first visit's note.
const menu = (s, ms = 90000) => waitFor('the menu', ms, () => running(s));

try {
  await check('one tab records, another only watches, and best stays as kept', async () => {
    await openPage(session, page());
    await menu(session);
    if ((await session.evaluate('window.pondix.records')) !== true) {
      throw new Error('the first tab does not record');
    }
    const watcher = await browser.openWindow(page());
    // Both windows keep the focus a player's window has, so the recording tab gets its keys.
    for (const s of [session, watcher]) await s.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    await menu(watcher);
    const notice = await watcher.evaluate(`(() => {
      const n = document.getElementById('watch-notice');
      return n && !n.hidden ? n.textContent.replace(/\\s+/g, ' ') : '';
    })()`);
    if (!/only watches/.test(notice)) throw new Error('the second tab does not say it only watches');
    if ((await watcher.evaluate('window.pondix.records')) !== false) {
      throw new Error('the second tab records too');
    }
    // A game in the recording tab, kept as the last and the best game.
    await session.press('Enter');
    await waitFor('play', 10000, async () => /\d/.test(await session.evaluate('document.title')));
    await session.press('ArrowUp');
    await sleep(1500);
    await session.press('Escape');
    const best = await waitFor('the best game in the database', 20000, () => storedReplay(session, 'best'), 250);
    await keepPicture(watcher, 'watching-tab');
    // The watching tab's own rounds of keeping, and its leaving, change nothing.
    await sleep(4500);
    await watcher.send('Page.navigate', { url: 'about:blank' });
    await sleep(1000);
    await browser.closeTarget(watcher.targetId);
    const after = await storedReplay(session, 'best');
    console.log(`  best: ${best.length / 2} bytes kept; after the watching tab: ${after.length / 2} bytes`);
    if (after !== best) throw new Error('the watching tab changed the best game');
  });

  await check('the session before is watched from the Replays panel and the address', async () => {
    // The page opened again: the session just recorded is the session before.
    await openPage(session, page());
    await menu(session);
    // The page writes what changed every 2 s; a page left sooner may not have written the move
    // of the session to "previous" (a known limit: the write at leaving can be cut off).
    await sleep(5000);
    const button = await session.evaluate(`!!document.querySelector('[data-watch=previous]')`);
    if (!button) throw new Error('the Replays panel has no button for the session before');
    lines.length = 0;
    await openPage(session, page('?replay=previous'));
    await waitFor('the session before to be shown', 120000, async () => {
      const message = await closeMessage(session);
      if (message) throw new Error(`the page said "${message}"`);
      if ((await state(session)) === 'ended') throw new Error(`ended: ${lines.slice(-3).join(' | ')}`);
      return session.evaluate('window.pondix.frames > 30');
    }, 250);
  });

  await check('watching a game that starts late keeps the tab answering', async () => {
    // A session of many frames in the menu before its game: the frame delay 0 (a frame every
    // millisecond) and the smallest size, 30 s in the menu, then a short game.
    const quick = 'FALSE\r\n320\r\n240\r\nFALSE\r\nTRUE\r\nFALSE\r\n0\r\n';
    await session.evaluate(`localStorage.setItem('pondix.cfg', ${JSON.stringify(quick)})`);
    await openPage(session, page());
    await menu(session);
    const before = await storedReplay(session, 'last');
    await sleep(30000);
    await session.press('Enter');
    await waitFor('play', 10000, async () => /\d/.test(await session.evaluate('document.title')));
    await session.press('Escape');
    await waitFor('the new last game', 30000, async () => {
      const now = await storedReplay(session, 'last');
      return now && now !== before;
    }, 250);
    await session.evaluate(`localStorage.setItem('pondix.cfg', ${JSON.stringify(defaults)})`);
    // Watching it passes over the frames before the game, from the loading screen's last change
    // to the first frame wait after it. A heartbeat of messages (the queue the page's own turns use)
    // tells how long the browser went without a turn meanwhile.
    const { identifier } = await session.send('Page.addScriptToEvaluateOnNewDocument', {
      source: `(() => {
        const beats = [];
        window.testBeats = beats;
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          beats.push(performance.now());
          if (!window.pondix || !window.pondix.frames) channel.port2.postMessage(0);
        };
        channel.port2.postMessage(0);
        window.testLoading = [];
        window.testNaps = [];
        let page;
        Object.defineProperty(window, 'pondixPage', {
          configurable: true,
          get: () => page,
          set: (value) => {
            const { loadingScreen, nap } = value;
            value.loadingScreen = (...args) => {
              window.testLoading.push(performance.now());
              return loadingScreen(...args);
            };
            value.nap = (...args) => {
              window.testNaps.push(performance.now());
              return nap(...args);
            };
            page = value;
          },
        });
      })();`,
    });
    try {
      await openPage(session, page('?replay=last'));
      await waitFor('the first frame', 120000, () => session.evaluate('window.pondix.frames > 0'), 100);
      // From the loading screen's last change to the first frame wait after it.
      const { longest, span } = await session.evaluate(`(() => {
        const from = window.testLoading[window.testLoading.length - 1];
        const to = window.testNaps.find((t) => t > from);
        const beats = [from, ...window.testBeats.filter((t) => t > from && t < to), to];
        let longest = 0;
        for (let i = 1; i < beats.length; ++i) longest = Math.max(longest, beats[i] - beats[i - 1]);
        return { longest, span: to - from };
      })()`);
      console.log(`  ${span.toFixed(0)} ms passing over the session before the game; ` +
        `longest without a turn ${longest.toFixed(0)} ms`);
      if (span < 100) throw new Error('the game starts too early in the recording to tell');
      if (longest > span / 2) throw new Error(`the browser had no turn for ${longest.toFixed(0)} ms`);
    } finally {
      await session.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
    }
  });

  await check('?replay= takes addresses of this site only', async () => {
    const foreign = [
      `${other.url}demo.replay`,
      `//127.0.0.1:${new URL(other.url).port}/demo.replay`,
      'data:application/octet-stream;base64,UG9uZGl4',
    ];
    for (const address of foreign) {
      await openPage(session, page('?replay=' + encodeURIComponent(address)));
      const text = await messageText(session);
      if (!text.includes(address) || !/not on this site/.test(text)) {
        throw new Error(`for ${address} the page said "${text}"`);
      }
      await waitFor('the page to end', 10000, async () => (await state(session)) === 'ended');
    }
    if (other.requests.length) throw new Error(`the other site was asked for ${other.requests.join(', ')}`);
  });

  await check('a replay address that fails is named with the server\'s answer', async () => {
    await openPage(session, page('?replay=no-such-game.replay'));
    const text = await messageText(session);
    console.log(`  ${text}`);
    if (!text.includes('no-such-game.replay') || !text.includes('404') || text.includes('/fetched')) {
      throw new Error(`the page said "${text}"`);
    }
  });

  await check('a replay address is read no further than a replay may be', async () => {
    endlessSent = 0;
    await openPage(session, page('?replay=endless.replay'));
    const text = await messageText(session);
    await sleep(500);
    console.log(`  ${text} (${(endlessSent / MB).toFixed(0)} MB sent)`);
    if (!/larger than a replay may be/.test(text)) throw new Error(`the page said "${text}"`);
    if (endlessSent > 128 * MB) throw new Error(`the page read ${endlessSent / MB} MB`);
  });

  await check('a replay file too large is refused with words', async () => {
    const cases = [
      { size: 9 * MB, words: /larger than a replay may be/ },
      { size: 6 * MB, words: /too large for this browser's storage/ },
    ];
    await openPage(session, page());
    for (const { size, words } of cases) {
      const file = path.join(fixtures, `large-${size}.replay`);
      fs.writeFileSync(file, Buffer.alloc(size, 0x42));
      const { root } = await session.send('DOM.getDocument');
      const { nodeId } = await session.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#replay-file' });
      await session.send('DOM.setFileInputFiles', { nodeId, files: [file] });
      const text = await messageText(session, 20000);
      if (!words.test(text) || !text.includes(path.basename(file))) {
        throw new Error(`for ${size / MB} MB the page said "${text}"`);
      }
    }
  });

  await check('stored settings the game cannot use are reported and replaced', async () => {
    const cases = [
      ['seven lines that are not numbers', 'a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n'],
      ['a negative size', 'FALSE\r\n-640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n'],
      ['a huge size', 'FALSE\r\n99999999\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n'],
      ['a size the game does not offer', 'FALSE\r\n700\r\n500\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n'],
    ];
    for (const [what, text] of cases) {
      await session.evaluate(`localStorage.setItem('pondix.cfg', ${JSON.stringify(text)})`);
      await openPage(session, page());
      const report = await session.evaluate(`(() => {
        const p = document.getElementById('settings-problem');
        return p && !p.hidden ? p.textContent : '';
      })()`);
      if (!/cannot be used/.test(report)) throw new Error(`${what}: no report`);
      await menu(session);
      const stored = await waitFor('the defaults stored', 10000,
        () => session.evaluate(`localStorage.getItem('pondix.cfg')`).then((s) => s === defaults && s), 250);
      const size = await session.evaluate(`[canvas.width, canvas.height].join('x')`);
      console.log(`  ${what}: "${report}"; now ${size}`);
      if (!stored || size !== '640x480') throw new Error(`${what}: the game runs at ${size}`);
    }
  });

  await check('"linkout" reports a blocked tab only when it was blocked', async () => {
    await openPage(session, page());
    await menu(session);
    const notice = () => session.evaluate(`!document.getElementById('tab-notice').hidden`);
    const before = (await browser.targets()).length;
    await session.send('Runtime.evaluate', { expression: `pondixPage.openTab('about.html')`, userGesture: true });
    const opened = await waitFor('the About tab', 10000, async () =>
      (await browser.targets()).find((t) => t.type === 'page' && t.url.endsWith('/about.html')), 200);
    if ((await browser.targets()).length <= before) throw new Error('no tab opened');
    if (await notice()) throw new Error('the page says the tab was blocked though it opened');
    await browser.closeTarget(opened.targetId);
    // A browser that blocks it: window.open answers null.
    await session.evaluate(`window.open = () => null; pondixPage.openTab('about.html')`);
    if (!(await notice())) throw new Error('a blocked tab is not reported');
  });

  await check('without WebGL 2 the page says so in its own words', async () => {
    const { identifier } = await session.send('Page.addScriptToEvaluateOnNewDocument', {
      source: `(() => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
        };
      })();`,
    });
    lines.length = 0;
    try {
      await openPage(session, page());
      await waitFor('the page to end', 60000, async () => {
        await closeMessage(session);
        return (await state(session)) === 'ended';
      });
      const shown = await session.evaluate(`document.getElementById('ended-text').textContent`);
      await keepPicture(session, 'no-webgl2');
      console.log(`  ${shown}`);
      if (!/WebGL 2/.test(shown)) throw new Error(`the page says "${shown}"`);
      const wrong = lines.find((l) => /3D accelerator|Direct3D/.test(l));
      if (wrong) throw new Error(`the page still says "${wrong}"`);
    } finally {
      await session.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
    }
  });
} finally {
  for (const l of lines.filter((l) => l.startsWith('uncaught'))) console.log(`  page: ${l}`);
  await browser.close();
  await server.close();
  await other.close();
  fs.rmSync(fixtures, { recursive: true, force: true });
}
process.exit(failed() ? 1 : 0);
