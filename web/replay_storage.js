// The recorded sessions and kept games in the browser's database. The layout is the one earlier
// versions of the page wrote (database "/replays", store "FILE_DATA", keys "/replays/NAME", values
// {timestamp, mode, contents}), so the games they kept stay.
//
// Only the tab that holds the recording lock writes, and it writes each file on its own in a
// transaction that first reads the database again: a file is replaced only when the database
// still holds what this tab last saw there, and nothing is ever deleted. A tab that only watches
// reads the database once and never writes.

const DATABASE = "/replays";
const STORE = "FILE_DATA";
const VERSION = 21;
const FILE_MODE = 0o100644;
const LOCK = "pondix.recording";

const done = (request) => new Promise((resolve, reject) => {
  request.onsuccess = () => resolve(request.result);
  request.onerror = () => reject(request.error);
});

function sameBytes(a, b) {
  if (!a || !b) return !a && !b;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// Resolves true when this tab takes the recording lock (held until the tab closes), false when
// another tab holds it. It waits a moment for the lock: a tab that reloads (Play again, saved
// settings) lets go of it only as its page before unloads. Without the Locks API (a page not served
// from a secure origin) every tab records; the database's compare-and-write still keeps one tab
// from undoing another.
export function takeRecordingLock(waitMs = 1500) {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise((resolve) => {
    navigator.locks.request(LOCK, { signal: AbortSignal.timeout(waitMs) }, () => {
      resolve(true);
      return new Promise(() => {});  // held for the tab's life
    }).catch(() => resolve(false));
  });
}

export class ReplayStorage {
  // `folder` is the game's replays folder in its file system (FS).
  constructor(FS, folder) {
    this.FS = FS;
    this.folder = folder;
    this.db = null;
    this.seen = new Map();     // name -> the bytes the database held when this tab last looked
    this.written = new Map();  // name -> modification time of the game's file last written
    this.busy = null;
  }

  async open() {
    const opening = indexedDB.open(DATABASE, VERSION);
    opening.onupgradeneeded = () => {
      const db = opening.result;
      const store = db.objectStoreNames.contains(STORE)
        ? opening.transaction.objectStore(STORE) : db.createObjectStore(STORE);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp");
    };
    this.db = await done(opening);
  }

  // Copies every kept file from the database into the game's replays folder.
  async load() {
    const prefix = this.folder + "/";
    const store = this.db.transaction(STORE, "readonly").objectStore(STORE);
    const [keys, values] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
    keys.forEach((key, i) => {
      const name = String(key).startsWith(prefix) ? String(key).slice(prefix.length) : "";
      const contents = values[i] && values[i].contents;
      if (!name || name.includes("/") || !(contents instanceof Uint8Array)) return;
      this.FS.writeFile(prefix + name, contents);
      this.seen.set(name, contents);
      this.written.set(name, this.version(prefix + name));
    });
  }

  // What tells one state of a file of the game's from the next.
  version(path) {
    const stat = this.FS.stat(path);
    return stat.mtime.getTime() + ":" + stat.size;
  }

  // Writes the files of the game's replays folder that changed since this tab last wrote them,
  // one by one. Resolves when done; a write already under way is waited for first.
  keep() {
    const run = async () => {
      for (const name of this.FS.readdir(this.folder)) {
        if (name === "." || name === ".." || !name.endsWith(".replay")) continue;
        const path = this.folder + "/" + name;
        if (!this.FS.isFile(this.FS.stat(path).mode)) continue;
        const changed = this.version(path);
        if (this.written.get(name) === changed) continue;
        this.written.set(name, changed);
        await this.keepFile(name, this.FS.readFile(path));
      }
    };
    const previous = this.busy || Promise.resolve();
    this.busy = previous.then(run).catch((error) => {
      console.error("pondix: the replays cannot be kept in this browser:", error);
    });
    return this.busy;
  }

  // Replaces one file when the database still holds what this tab saw there last.
  async keepFile(name, bytes) {
    const key = this.folder + "/" + name;
    const transaction = this.db.transaction(STORE, "readwrite");
    const store = transaction.objectStore(STORE);
    const stored = await done(store.get(key));
    const now = stored && stored.contents;
    if (!sameBytes(now, this.seen.get(name))) {
      console.error(`pondix: ${name} was changed by another tab; that one is kept`);
      this.seen.set(name, now);
      return;
    }
    store.put({ timestamp: new Date(), mode: FILE_MODE, contents: bytes }, key);
    await new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
    });
    this.seen.set(name, bytes);
  }
}
