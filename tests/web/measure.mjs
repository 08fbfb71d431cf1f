// Measures the web build in headless Chromium: bytes transferred on a first visit (fresh
// profile, from the DevTools network events), the time from navigation to the first frame of
// the menu on that visit and on a second one (the page from its service worker's cache), and the shipped demo as a timedemo beside the desktop build's on this machine.
//   node tests/web/measure.mjs WEB_DIR DESKTOP_BIN_DIR [RUNS]
// Prints the machine's load (uptime) beside the timings: it is shared.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { collectConsole, launch, waitFor } from './browser.mjs';
import { serve } from './static_server.mjs';

const [webDir, binDir, runsArg] = process.argv.slice(2);
if (!webDir || !binDir) {
  console.error('usage: measure.mjs WEB_DIR DESKTOP_BIN_DIR [RUNS]');
  process.exit(2);
}
const runs = Number(runsArg ?? 3);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const load = () => execFileSync('uptime', { encoding: 'utf8' }).trim().replace(/.*load/, 'load');
const endLine = /^replay ended at frame/;

// Closes the first visit's message box (the settings were missing) as soon as it opens, so it
// does not count as loading time.
const closeMessages = `(() => {
  const look = () => {
    const dialog = document.querySelector('#message-dialog[open]');
    if (dialog) dialog.querySelector('button[value=ok]').click();
    setTimeout(look, 10);
  };
  look();
})();`;

async function firstVisit(server) {
  const browser = await launch({ width: 800, height: 700 });
  const { session } = browser;
  try {
    const sizes = new Map();
    const urls = new Map();
    session.on((method, params) => {
      if (method === 'Network.responseReceived') urls.set(params.requestId, params.response.url);
      if (method === 'Network.loadingFinished') sizes.set(params.requestId, params.encodedDataLength);
    });
    await session.send('Network.enable');
    await session.send('Page.addScriptToEvaluateOnNewDocument', { source: closeMessages });
    await session.send('Page.navigate', { url: `${server.url}index.html` });
    // The first frame the game shows is the menu's; the page notes its time.
    const menuMs = await waitFor('the menu', 120000,
      () => session.evaluate('window.pondix && window.pondix.firstFrameMs'), 50);
    await new Promise((resolve) => setTimeout(resolve, 1000));  // late requests
    const total = [...sizes.values()].reduce((a, b) => a + b, 0);
    const largest = [...sizes.entries()].sort((a, b) => b[1] - a[1]).slice(0, 4)
      .map(([id, bytes]) => `${path.basename(urls.get(id) ?? id)} ${(bytes / 1e6).toFixed(2)} MB`);
    // A second visit in the same profile: the page's files come from the service worker's cache
    // (waited for: it installs while the first visit plays).
    await waitFor('the service worker', 60000, () =>
      session.evaluate('!!(navigator.serviceWorker && navigator.serviceWorker.controller)'), 100);
    sizes.clear();
    await session.send('Page.navigate', { url: `${server.url}index.html` });
    const againMs = await waitFor('the menu again', 120000, () => session.evaluate(
      'window.pondix && window.pondix.frames > 0 && window.pondix.firstFrameMs'), 50);
    const againBytes = [...sizes.values()].reduce((a, b) => a + b, 0);
    return { total, requests: sizes.size, largest, menuMs, againMs, againBytes };
  } finally {
    await browser.close();
  }
}

async function browserDemo(server) {
  const browser = await launch({ width: 800, height: 700 });
  const { session } = browser;
  try {
    const lines = collectConsole(session);
    await session.send('Page.addScriptToEvaluateOnNewDocument', { source: closeMessages });
    await session.send('Page.navigate', { url: `${server.url}index.html?replay=demo&timedemo` });
    await waitFor('the demo\'s end line', 600000, () => lines.some((l) => endLine.test(l)), 250);
    return lines.filter((l) => /^(frames|seconds|average fps|1% low|replay ended)/.test(l));
  } finally {
    await browser.close();
  }
}

function desktopDemo() {
  const app = fs.mkdtempSync(path.join(os.tmpdir(), 'pondix-measure-'));
  try {
    fs.cpSync(binDir, app, { recursive: true });
    // The default settings, written ahead: a missing file would wait on a message box.
    fs.writeFileSync(path.join(app, 'pondix.cfg'), 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n');
    const run = spawnSync(path.join(root, 'scripts/with_xvfb'), ['./pondix', '--timedemo', 'demo'],
      { cwd: app, encoding: 'utf8', env: { ...process.env, ALSOFT_DRIVERS: 'null' }, timeout: 600000 });
    return run.stdout.split('\n').filter((l) => /^(frames|seconds|average fps|1% low|replay ended)/.test(l));
  } finally {
    fs.rmSync(app, { recursive: true, force: true });
  }
}

const server = await serve(webDir);
try {
  for (let run = 1; run <= runs; ++run) {
    const visit = await firstVisit(server);
    console.log(`first visit ${run}: ${(visit.total / 1e6).toFixed(2)} MB in ${visit.requests} ` +
      `requests (largest: ${visit.largest.join(', ')}); first menu frame at ` +
      `${(visit.menuMs / 1000).toFixed(2)} s; second visit: ${(visit.againBytes / 1e3).toFixed(0)} kB ` +
      `from the network, first menu frame at ${(visit.againMs / 1000).toFixed(2)} s; ${load()}`);
  }
  for (let run = 1; run <= runs; ++run) {
    console.log(`browser demo ${run} (${load()}):\n  ${(await browserDemo(server)).join('\n  ')}`);
    console.log(`desktop demo ${run} (${load()}):\n  ${desktopDemo().join('\n  ')}`);
  }
} finally {
  await server.close();
}
