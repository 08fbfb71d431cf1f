// Sounds packed for transfer: the samples of a 16-bit PCM wave file predicted from the two before
// them (per channel), and the misses stored low bytes first, then high bytes. General-purpose
// compression (gzip) shrinks that by about a third more than the samples themselves; unpacking
// gives back the file byte for byte. Other files, and waves of other kinds, pass as they are.
// Used by the build (packing, in Node) and by the page (unpacking).

// Where the samples of a 16-bit PCM wave lie, and its channels; null for anything else.
function waveSamples(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const tag = (at) => String.fromCharCode(...bytes.subarray(at, at + 4));
  if (bytes.length < 12 || tag(0) !== "RIFF" || tag(8) !== "WAVE") return null;
  let channels = 0;
  let bits = 0;
  let format = 0;
  for (let at = 12; at + 8 <= bytes.length;) {
    const size = view.getUint32(at + 4, true);
    if (tag(at) === "fmt " && size >= 16 && at + 24 <= bytes.length) {
      format = view.getUint16(at + 8, true);
      channels = view.getUint16(at + 10, true);
      bits = view.getUint16(at + 22, true);
    } else if (tag(at) === "data") {
      const start = at + 8;
      const length = Math.min(size, bytes.length - start);
      if (format !== 1 || bits !== 16 || channels < 1) return null;
      return { start, count: Math.floor(length / 2), channels };
    }
    at += 8 + size + (size & 1);
  }
  return null;
}

function predicted(samples, i, channels) {
  if (i >= 2 * channels) return 2 * samples[i - channels] - samples[i - 2 * channels];
  return i >= channels ? samples[i - channels] : 0;
}

// The packed form of a wave file's bytes (a copy).
export function packWave(bytes) {
  const out = Uint8Array.from(bytes);
  const wave = waveSamples(bytes);
  if (!wave) return out;
  const { start, count, channels } = wave;
  const view = new DataView(bytes.buffer, bytes.byteOffset + start, count * 2);
  const samples = new Int32Array(count);
  for (let i = 0; i < count; ++i) samples[i] = view.getInt16(2 * i, true);
  for (let i = 0; i < count; ++i) {
    const miss = (samples[i] - predicted(samples, i, channels)) & 0xffff;
    out[start + i] = miss & 0xff;
    out[start + count + i] = miss >> 8;
  }
  return out;
}

// The wave file's bytes from their packed form (a copy).
export function unpackWave(bytes) {
  const out = Uint8Array.from(bytes);
  const wave = waveSamples(bytes);
  if (!wave) return out;
  const { start, count, channels } = wave;
  const samples = new Int32Array(count);
  for (let i = 0; i < count; ++i) {
    const miss = bytes[start + i] | (bytes[start + count + i] << 8);
    samples[i] = ((predicted(samples, i, channels) + miss) << 16) >> 16;
    out[start + 2 * i] = samples[i] & 0xff;
    out[start + 2 * i + 1] = (samples[i] >> 8) & 0xff;
  }
  return out;
}
