// What the browser cases share: named cases that pass or fail, the page's state, its message
// boxes, and pictures kept when WEB_SHOTS names a folder.
import fs from 'node:fs';
import path from 'node:path';
import { waitFor } from './browser.mjs';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const shots = process.env.WEB_SHOTS;
if (shots) fs.mkdirSync(shots, { recursive: true });

let failures = 0;
// Runs one case; a thrown error fails it and the run goes on.
export async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failures += 1;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}
export const failed = () => failures;

export async function keepPicture(session, name) {
  const png = await session.screenshot();
  if (shots) fs.writeFileSync(path.join(shots, `${name}.png`), png);
  return png;
}

export const state = (session) => session.evaluate('window.pondix ? window.pondix.state : ""');

// The text of the page's open message box, closed with OK as a player would; '' when none.
export function closeMessage(session) {
  return session.evaluate(`(() => {
    const dialog = document.querySelector('#message-dialog[open]');
    if (!dialog) return '';
    const text = document.getElementById('message-text').textContent;
    dialog.querySelector('button[value=ok]').click();
    return text;
  })()`);
}

// Waits for a message box and gives its text (closing it).
export const messageText = (session, ms = 60000) =>
  waitFor('a message box', ms, () => closeMessage(session), 100);

// The game drawing its frames (closing the first visit's note on the settings on the way).
export async function running(session) {
  await closeMessage(session);
  const now = await state(session);
  if (now === 'ended') throw new Error('the game ended');
  return now === 'running';
}

export async function openPage(session, url) {
  await session.send('Page.navigate', { url });
  await waitFor('the page to load', 30000, async () =>
    (await session.evaluate('document.readyState')) === 'complete');
}

// The bytes the browser's database keeps under the replay's name, as text for comparing ('' when
// none).
export function storedReplay(session, name) {
  return session.evaluate(`new Promise((resolve, reject) => {
    const open = indexedDB.open('/replays');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(''); return; }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/replays/${name}.replay');
      get.onsuccess = () => {
        db.close();
        const bytes = get.result && get.result.contents;
        resolve(bytes ? Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('') : '');
      };
      get.onerror = () => reject(get.error);
    };
  })`);
}
