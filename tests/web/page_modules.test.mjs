// The page's modules that need no browser, in Node: the sounds' packing, the addresses a replay
// may come from, and which stored settings the game can use.
//   node --test tests/web/page_modules.test.mjs
import assert from 'node:assert/strict';
import test from 'node:test';
import { packWave, unpackWave } from '../../web/wave_packing.js';
import { ReplayRefused, replayAddress } from '../../web/replay_source.js';
import { settingsProblem, sizesThatFit } from '../../web/settings_check.js';

// A 16-bit PCM wave of `channels` channels holding `samples`.
function wave(samples, channels, extraChunk = false) {
  const extra = extraChunk ? 10 : 0;
  const bytes = Buffer.alloc(44 + extra + samples.length * 2);
  bytes.write('RIFF', 0);
  bytes.writeUInt32LE(bytes.length - 8, 4);
  bytes.write('WAVEfmt ', 8);
  bytes.writeUInt32LE(16, 16);
  bytes.writeUInt16LE(1, 20);
  bytes.writeUInt16LE(channels, 22);
  bytes.writeUInt32LE(22050, 24);
  bytes.writeUInt32LE(22050 * 2 * channels, 28);
  bytes.writeUInt16LE(2 * channels, 32);
  bytes.writeUInt16LE(16, 34);
  let at = 36;
  if (extraChunk) {
    bytes.write('LIST', at);
    bytes.writeUInt32LE(2, at + 4);
    at += 10;
  }
  bytes.write('data', at);
  bytes.writeUInt32LE(samples.length * 2, at + 4);
  samples.forEach((s, i) => bytes.writeInt16LE(s, at + 8 + 2 * i));
  return new Uint8Array(bytes);
}

test('sounds unpack to the very bytes packed', () => {
  const ramp = Array.from({ length: 301 }, (_, i) => Math.round(30000 * Math.sin(i / 50)));
  const cases = [
    ['mono', wave(ramp, 1)],
    ['stereo', wave(ramp.slice(0, 300), 2)],
    ['the extremes', wave([32767, -32768, 32767, -32768, 0, 32767, 32767, -32768], 1)],
    ['a chunk before the samples', wave(ramp, 1, true)],
    ['not a wave', new Uint8Array([1, 2, 3, 4, 5])],
  ];
  for (const [what, bytes] of cases) {
    assert.deepEqual(unpackWave(packWave(bytes)), bytes, what);
  }
  // A smooth sound packs into small misses: most high bytes are 0 or 255.
  const packed = packWave(wave(ramp, 1));
  const high = packed.subarray(44 + ramp.length);
  assert.ok(high.filter((b) => b === 0 || b === 255).length > 0.9 * high.length);
});

test('replays come from the page\'s own site only', () => {
  const page = 'https://pondix.example/play/index.html?replay=x';
  const allowed = [
    ['games/1.replay', 'https://pondix.example/play/games/1.replay'],
    ['/games/1.replay', 'https://pondix.example/games/1.replay'],
    ['https://pondix.example/a.replay', 'https://pondix.example/a.replay'],
  ];
  for (const [name, url] of allowed) assert.equal(replayAddress(name, page).href, url, name);
  const refused = ['https://other.example/a.replay', '//other.example/a.replay',
    'data:application/octet-stream;base64,AAAA', 'blob:https://pondix.example/1234',
    'http://pondix.example/a.replay', 'javascript:alert(1)'];
  for (const name of refused) assert.throws(() => replayAddress(name, page), ReplayRefused, name);
});

test('settings the game cannot use are found, usable ones pass', () => {
  const lines = (width, height, delay = '18') =>
    ['FALSE', width, height, 'FALSE', 'TRUE', 'FALSE', delay].join('\r\n') + '\r\n';
  const usable = [null, lines('640', '480'), lines('1024', '768'), lines('"320"', '240'),
    lines('800.2', '600')];
  for (const text of usable) assert.equal(settingsProblem(text), null, JSON.stringify(text));
  const unusable = ['a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n', lines('-640', '480'),
    lines('99999999', '480'), lines('700', '500'), lines('640', '600'), lines('640', '480', 'x'),
    'FALSE\r\n640\r\n480\r\n'];
  for (const text of unusable) assert.ok(settingsProblem(text), JSON.stringify(text));
});

test('the sizes offered fit the screen\'s device pixels', () => {
  assert.deepEqual(sizesThatFit(1170, 2532), ['320x240', '512x384', '640x480', '800x600', '1024x768']);
  assert.deepEqual(sizesThatFit(800, 600), ['320x240', '512x384', '640x480', '800x600']);
  assert.deepEqual(sizesThatFit(200, 100), ['320x240']);
});
