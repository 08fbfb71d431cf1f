// The settings file's seven lines as the page keeps them (local storage), and whether the game
// can use them: full screen, width, height, music, filtering, flat shading, frame delay.

export const DEFAULTS = "FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n";
export const SIZES = ["320x240", "512x384", "640x480", "800x600", "1024x768"];

// The seven values of `text` (the defaults' when there is none), quotes taken off.
export function settingLines(text) {
  const lines = (text || DEFAULTS).split(/\r\n|\r|\n/);
  while (lines.length < 7) lines.push("");
  return lines.slice(0, 7).map((line) => line.replace(/^"(.*)"$/, "$1"));
}

// The number a line starts with, as the game reads it (spaces first, then digits, a sign, a
// point); null when it starts with none.
function leadingNumber(line) {
  const m = /^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)/.exec(line);
  return m ? Number(m[1]) : null;
}

// Why the game cannot use the stored `text`, or null when it can (or when there is none: the
// game writes the defaults itself then). The size must be one the game offers, the frame delay
// a number of milliseconds.
export function settingsProblem(text) {
  if (text === null) return null;
  const lines = text.split(/\r\n|\r|\n/);
  if (lines.length < 7 || (lines.length === 7 && lines[6] === "")) {
    return "they have fewer than seven lines";
  }
  const [, width, height, , , , delay] = settingLines(text);
  const w = leadingNumber(width);
  const h = leadingNumber(height);
  if (w === null || h === null) return `the size "${width}" x "${height}" is not a number`;
  if (!SIZES.includes(Math.round(w) + "x" + Math.round(h))) {
    return `the size ${width} x ${height} is not one the game offers (${SIZES.join(", ")})`;
  }
  const d = leadingNumber(delay);
  if (d === null || d < 0 || d > 32767) return `the frame delay "${delay}" is not a number of milliseconds`;
  return null;
}

// The sizes of SIZES that fit `width` x `height` device pixels; the smallest at least.
export function sizesThatFit(width, height) {
  const fit = SIZES.filter((size) => {
    const [w, h] = size.split("x").map(Number);
    return w <= width && h <= height;
  });
  return fit.length ? fit : SIZES.slice(0, 1);
}
