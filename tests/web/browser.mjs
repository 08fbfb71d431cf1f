// Headless Chromium driven through its DevTools protocol over a pipe (no port, no WebSocket, any
// Node): started with a fresh profile, one page, commands and events.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls check() until it returns a truthy value, or throws `what` after ms milliseconds. A check
// that throws (a page navigating away under it) counts as not yet; its last error is reported.
export async function waitFor(what, ms, check, every = 100) {
  const deadline = Date.now() + ms;
  let lastError = null;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out after ${ms} ms waiting for ${what}` +
        (lastError ? ` (last: ${lastError.message})` : ''));
    }
    await sleep(every);
  }
}

// The browser's end of the DevTools pipe: JSON messages ended by a NUL byte, answers matched to
// their commands by id, events handed to the session they belong to.
class Connection {
  constructor(input, output) {
    this.input = input;
    this.nextId = 1;
    this.pending = new Map();
    this.sessions = new Map();
    let buffered = Buffer.alloc(0);
    output.on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      for (let end = buffered.indexOf(0); end >= 0; end = buffered.indexOf(0)) {
        this.receive(JSON.parse(buffered.subarray(0, end).toString('utf8')));
        buffered = buffered.subarray(end + 1);
      }
    });
    output.on('close', () => {
      for (const call of this.pending.values()) call.reject(new Error('the browser went away'));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!call) return;
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
    } else {
      const session = this.sessions.get(message.sessionId);
      if (session) for (const listener of session.listeners) listener(message.method, message.params);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.input.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    });
  }
}

// One page of the browser.
class Session {
  constructor(connection, sessionId) {
    this.connection = connection;
    this.sessionId = sessionId;
    this.listeners = new Set();
    connection.sessions.set(sessionId, this);
  }

  send(method, params = {}) {
    return this.connection.send(method, params, this.sessionId);
  }

  // Calls listener(method, params) for every event; returns a function that stops it.
  on(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', {
      expression,
      awaitPromise: true,
      returnByValue: true,
    });
    if (result.exceptionDetails) {
      const detail = result.exceptionDetails.exception?.description ?? result.exceptionDetails.text;
      throw new Error(`evaluating ${expression}: ${detail}`);
    }
    return result.result.value;
  }

  // Presses and releases a key, holding it for holdMs so that a game reading key states once
  // per frame sees it down.
  async press(key, holdMs = 120) {
    const codes = {
      Enter: 13, Escape: 27, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40,
      Insert: 45, Delete: 46, Home: 36, End: 35,
    };
    const code = codes[key];
    if (code === undefined) throw new Error(`no key code for ${key}`);
    const event = { key, code: key, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code };
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...event });
    await sleep(holdMs);
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}

// Opens another page of the browser in a window of its own (both stay visible, so neither is
// paused as a background tab) and returns its session.
async function openWindow(connection, url) {
  const { targetId } = await connection.send('Target.createTarget', { url, newWindow: true });
  const { sessionId } = await connection.send('Target.attachToTarget', { targetId, flatten: true });
  const session = new Session(connection, sessionId);
  session.targetId = targetId;
  await session.send('Page.enable');
  await session.send('Runtime.enable');
  return session;
}

// Starts Chromium, talking to it over a pipe (descriptors 3 and 4), and opens a page.
// close() ends the browser and removes its fresh profile.
export async function launch({ width = 800, height = 600, extraArgs = [] } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pondix-chromium-'));
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows', '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`, '--remote-debugging-pipe', `--window-size=${width},${height}`,
    ...extraArgs, 'about:blank',
  ];
  const child = spawn(process.env.CHROMIUM || 'chromium', args,
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr = (stderr + chunk).slice(-4000); });
  let exited = null;
  const ended = new Promise((resolve) => child.on('exit', (code, signal) => {
    exited = signal ?? code;
    resolve();
  }));
  child.on('error', (error) => { exited = error.message; });

  const close = async () => {
    if (exited === null) {
      child.kill('SIGTERM');
      const late = setTimeout(() => child.kill('SIGKILL'), 5000);
      await ended;
      clearTimeout(late);
    }
    // The browser's helper processes can still be writing into the profile for a moment after
    // the browser itself ended: try again a few times, and leave a stubborn leftover with a word.
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (error) {
      console.error(`  left the browser profile ${profile}: ${error.message}`);
    }
  };

  try {
    const connection = new Connection(child.stdio[3], child.stdio[4]);
    const answer = (promise) => Promise.race([promise, ended.then(() => {
      throw new Error(`the browser ended (${exited}): ${stderr}`);
    }), new Promise((_, reject) => setTimeout(() => reject(new Error(`no answer from the browser: ${stderr}`)), 30000))]);
    const { targetInfos } = await answer(connection.send('Target.getTargets'));
    const page = targetInfos.find((t) => t.type === 'page');
    if (!page) throw new Error('the browser has no page');
    const { sessionId } = await answer(connection.send('Target.attachToTarget', { targetId: page.targetId, flatten: true }));
    const session = new Session(connection, sessionId);
    await session.send('Page.enable');
    await session.send('Runtime.enable');
    return {
      session, close, stderr: () => stderr,
      openWindow: (url = 'about:blank') => openWindow(connection, url),
      targets: async () => (await connection.send('Target.getTargets')).targetInfos,
      closeTarget: (targetId) => connection.send('Target.closeTarget', { targetId }),
    };
  } catch (error) {
    await close();
    throw error;
  }
}

// Collects the page's console lines and uncaught exceptions as text.
export function collectConsole(session) {
  const lines = [];
  session.on((method, params) => {
    if (method === 'Runtime.consoleAPICalled') {
      lines.push(params.args.map((a) => a.value ?? a.description ?? '').join(' '));
    } else if (method === 'Runtime.exceptionThrown') {
      const d = params.exceptionDetails;
      lines.push(`uncaught: ${d.exception?.description ?? d.text}`);
    }
  });
  return lines;
}
