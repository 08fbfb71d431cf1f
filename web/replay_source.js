// Replays the page hands the game: the kept ones by name, a file the player opened, or a file
// at an address of this page's own site, read up to the size a replay may have.

export const KEPT = ["demo", "last", "best", "current", "previous"];
export const MAX_REPLAY_BYTES = 8 * 1024 * 1024;
const MEGABYTES = MAX_REPLAY_BYTES / (1024 * 1024);

// A replay the page cannot hand over, said in words that name what the player gave.
export class ReplayRefused extends Error {}

// The address `name` stands for, relative to the page; refused unless it is of the page's own
// site (no other site, no "//host/x", no "data:" or "blob:" addresses).
export function replayAddress(name, page = location.href) {
  let url;
  try {
    url = new URL(name, page);
  } catch (error) {
    throw new ReplayRefused(`"${name}" is not an address`);
  }
  if (url.origin !== new URL(page).origin || !/^https?:$/.test(url.protocol)) {
    throw new ReplayRefused(`"${name}" is not on this site; the page plays replays of its own site only`);
  }
  return url;
}

// The bytes at `name` (an address of this site), stopping at the size a replay may have.
export async function fetchReplay(name, page = location.href) {
  const url = replayAddress(name, page);
  let response;
  try {
    response = await fetch(url, { credentials: "same-origin" });
  } catch (error) {
    throw new ReplayRefused(`"${name}" cannot be fetched: ${error.message}`);
  }
  if (!response.ok) {
    throw new ReplayRefused(`"${name}" cannot be fetched: the server answered ` +
      `${response.status}${response.statusText ? " " + response.statusText : ""}`);
  }
  const tooLarge = () => new ReplayRefused(`"${name}" is larger than a replay may be (${MEGABYTES} MB)`);
  if (Number(response.headers.get("Content-Length")) > MAX_REPLAY_BYTES) {
    response.body?.cancel().catch(() => {});
    throw tooLarge();
  }
  const reader = response.body.getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > MAX_REPLAY_BYTES) {
      reader.cancel().catch(() => {});
      throw tooLarge();
    }
    parts.push(value);
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// A replay file the player opened, kept for the page's next start in the tab's session storage
// as one character a byte. Refused with words when it is larger than a replay may be or than the
// storage takes.
export function keepOpenedFile(storage, key, name, bytes) {
  if (bytes.length > MAX_REPLAY_BYTES) {
    throw new ReplayRefused(`"${name}" is larger than a replay may be (${MEGABYTES} MB)`);
  }
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  try {
    storage.setItem(key, text);
  } catch (error) {
    throw new ReplayRefused(`"${name}" (${(bytes.length / 1048576).toFixed(1)} MB) is too large ` +
      "for this browser's storage of opened files; it cannot be watched here");
  }
}
