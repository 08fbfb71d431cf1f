// The game's code and data (pictures, sounds, meshes, the demo), stored gzip-compressed for
// transfer and unpacked here with the browser's own DecompressionStream. Their names carry a hash
// of their contents (game-files.json names the current ones), so the page keeps what it fetched
// in a cache of its own for good, and a later visit, online or not, reads them from there. A
// server that already sent them unpacked (Content-Encoding) hands over the bytes themselves,
// which are taken as they are.

const CACHE = "pondix-game-files";
const GZIP_MAGIC = [0x1f, 0x8b];

async function openCache() {
  try {
    return await caches.open(CACHE);
  } catch (e) {
    return null;  // no cache here (a page not served from a secure origin): the network every time
  }
}

// The names of the packed code and data this page was built with.
export async function gameFiles() {
  const response = await fetch("game-files.json", { cache: "no-cache" });
  if (!response.ok) throw new Error(`game-files.json: the server answered ${response.status}`);
  return response.json();
}

// Drops the cached files that are not among `keep` (an older page's).
export async function forgetOtherFiles(keep) {
  const cache = await openCache();
  if (!cache) return;
  for (const request of await cache.keys()) {
    const name = new URL(request.url).pathname.split("/").pop();
    if (!keep.includes(name)) await cache.delete(request);
  }
}

// The unpacked bytes at `address` as an ArrayBuffer; progress(loaded, total) while they arrive.
export async function loadGameData(address, progress) {
  const cache = await openCache();
  let response = cache && await cache.match(address);
  const fetched = !response;
  if (fetched) {
    response = await fetch(address);
    if (!response.ok) throw new Error(`${address}: the server answered ${response.status}`);
  }
  const total = Number(response.headers.get("Content-Length")) || 0;
  const reader = response.body.getReader();
  const parts = [];
  let loaded = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    loaded += value.length;
    if (total) progress(Math.min(loaded, total), total);
  }
  const packed = new Blob(parts);
  if (fetched && cache) {
    const headers = { "Content-Length": String(packed.size) };
    cache.put(address, new Response(packed, { headers })).catch((error) => {
      console.error(`pondix: ${address} cannot be kept for the next visit:`, error);
    });
  }
  const head = new Uint8Array(await packed.slice(0, 2).arrayBuffer());
  if (head[0] !== GZIP_MAGIC[0] || head[1] !== GZIP_MAGIC[1]) return packed.arrayBuffer();
  const unpacked = packed.stream().pipeThrough(new DecompressionStream("gzip"));
  return new Response(unpacked).arrayBuffer();
}
