// Packs the sounds of the page's data folder for transfer: every NAME.wav becomes NAME.wav.packed
// (see wave_packing.js); the page unpacks them before the game starts.
//   node pack_data.mjs DATA_DIR
import fs from 'node:fs';
import path from 'node:path';
import { packWave, unpackWave } from './wave_packing.js';

const [folder] = process.argv.slice(2);
if (!folder) {
  console.error('usage: pack_data.mjs DATA_DIR');
  process.exit(2);
}
for (const name of fs.readdirSync(folder).filter((n) => n.endsWith('.wav'))) {
  const file = path.join(folder, name);
  const bytes = fs.readFileSync(file);
  const packed = packWave(bytes);
  if (Buffer.compare(Buffer.from(unpackWave(packed)), bytes) !== 0) {
    console.error(`pack_data: ${name} does not unpack to itself`);
    process.exit(1);
  }
  fs.writeFileSync(`${file}.packed`, packed);
  fs.rmSync(file);
}
