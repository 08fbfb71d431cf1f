// The page around the game (pondix.js, built from the game's C++): its data download, loading
// screen, dialogs, settings panel, replays, and the storage that keeps settings and replays in the
// browser. The game calls into `pondixPage`; tests read `window.pondix` (see README.md here).
import { ReplayStorage, takeRecordingLock } from "./replay_storage.js";
import { KEPT, ReplayRefused, fetchReplay, keepOpenedFile } from "./replay_source.js";
import { DEFAULTS, settingLines, settingsProblem, sizesThatFit } from "./settings_check.js";
import { forgetOtherFiles, gameFiles, loadGameData } from "./game_data.js";
import { unpackWave } from "./wave_packing.js";
import { setUpBoard } from "./board_send.js";

const SETTINGS_KEY = "pondix.cfg";              // local storage: the settings file's text
const OPENED_KEY = "pondix.opened-replay";      // session storage: a replay file the player opened
const SETTINGS_FILE = "/settings/pondix.cfg";
const REPLAYS = "/replays";                     // the recorded session and kept games
const FETCHED = "/fetched";                     // replays fetched or opened for this start

const $ = (id) => document.getElementById(id);
const params = new URLSearchParams(location.search);

// What tests and curious players can read: the page's progress and the game's output.
const status = {
  state: "downloading",  // then "loading" (the game's loading screen), "running", "ended"
  frames: 0,             // frames the game has shown
  firstFrameMs: null,    // page time of the first frame
  exitCode: null,
  output: [],            // every line the game printed, standard output and error alike
  records: null,         // this tab records the sessions (it holds the recording lock)
  storageReady: false,
};
window.pondix = status;

// A fetched file's name in the game's file system, and the address the player gave for it: the
// game's words name the file, the page's name the address.
const shownNames = new Map();
const shown = (text) => {
  for (const [internal, name] of shownNames) text = text.split(internal).join(name);
  return text;
};

const print = (line, error) => {
  line = shown(line);
  status.output.push(line);
  (error ? console.error : console.log)(line);
};

// The page stops before the game starts: says why in its own box and in the console.
function refuse(text, code) {
  print("pondix: " + text, true);
  status.state = "ended";
  status.exitCode = code;
  $("download").hidden = true;
  $("ended-text").textContent = text;
  $("ended").hidden = false;
}

// --- The game's command line from the page's address -------------------------------------
// ?replay=NAME watches demo, last, best, current, previous or a replay at an address of this
// site; &timedemo times it instead.
const replay = params.get("replay");
const action = params.has("timedemo") ? "--timedemo" : "--replay";

// --- Settings ------------------------------------------------------------------------------
let savedSettings = localStorage.getItem(SETTINGS_KEY);
// Stored settings the game cannot use are replaced by the defaults (the game writes them and
// says so, as for a damaged file on the desktop); the page says what was wrong.
{
  const problem = settingsProblem(savedSettings);
  if (problem) {
    const text = `The settings kept in this browser cannot be used: ${problem}. ` +
      "The defaults replace them.";
    print("pondix: " + text, true);
    $("settings-problem").textContent = text;
    $("settings-problem").hidden = false;
    localStorage.removeItem(SETTINGS_KEY);
    savedSettings = null;
  }
}

// A first visit on a screen that shows the game larger than 640 x 480 device pixels starts at the
// largest size it shows without enlarging (a phone's 390 CSS pixels at 3 device pixels each:
// 1024 x 768), written as the settings program would; elsewhere the game writes its defaults and
// says so, as on the desktop.
if (savedSettings === null) {
  const ratio = window.devicePixelRatio || 1;
  const main = document.querySelector("main");
  const padding = parseFloat(getComputedStyle(main).paddingLeft) * 2;
  const shown = Math.min(main.clientWidth - padding, (innerHeight - 24) * 4 / 3) * ratio;
  const size = sizesThatFit(shown, shown * 3 / 4).pop();
  if (size !== "640x480" && Number(size.split("x")[0]) > 640) {
    const lines = settingLines(DEFAULTS);
    [lines[1], lines[2]] = size.split("x");
    savedSettings = lines.join("\r\n") + "\r\n";
    localStorage.setItem(SETTINGS_KEY, savedSettings);
    $("settings-note").textContent = `First settings: ${size.replace("x", " x ")}, the largest ` +
      "size this screen shows without enlarging it.";
  }
}

function latin1Bytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
  return bytes;
}
const latin1Text = (bytes) => Array.from(bytes, (b) => String.fromCharCode(b)).join("");

// --- Storage -------------------------------------------------------------------------------
let replays = null;  // the database's copy of the replays folder, written by the recording tab

function keepSettings() {
  const FS = window.Module && Module.FS;
  if (!FS || !status.storageReady) return;
  try {
    const text = latin1Text(FS.readFile(SETTINGS_FILE));
    if (text !== savedSettings) {
      localStorage.setItem(SETTINGS_KEY, text);
      savedSettings = text;
      showSettings(text);
    }
  } catch (e) { /* no settings file yet */ }
}

// Keeps the settings file in local storage and, in the tab that records, the changed replays.
function persist() {
  keepSettings();
  if (replays && status.records && status.storageReady) return replays.keep();
  return Promise.resolve();
}
setInterval(persist, 2000);
addEventListener("pagehide", persist);
document.addEventListener("visibilitychange", () => { if (document.hidden) persist(); });

async function restoreStorage(FS) {
  FS.mkdir("/settings");
  if (savedSettings !== null) FS.writeFile(SETTINGS_FILE, latin1Bytes(savedSettings));
  FS.mkdir(REPLAYS);
  FS.mkdir(FETCHED);
  status.records = replay === null && await takeRecordingLock();
  if (replay === null && !status.records) $("watch-notice").hidden = false;
  try {
    replays = new ReplayStorage(FS, REPLAYS);
    await replays.open();
    await replays.load();
  } catch (error) {
    replays = null;
    console.error("pondix: the kept replays cannot be read:", error);
  }
  status.storageReady = true;
}

// The sounds travel packed (NAME.wav.packed); the game reads NAME.wav.
function unpackSounds(FS) {
  for (const name of FS.readdir("/data")) {
    if (!name.endsWith(".wav.packed")) continue;
    const packed = "/data/" + name;
    FS.writeFile(packed.slice(0, -".packed".length), unpackWave(FS.readFile(packed)));
    FS.unlink(packed);
  }
}

// The replay named on the address, as the game's command line names it.
async function replayArgument(FS, name) {
  if (KEPT.includes(name)) return name;
  let bytes;
  if (name.startsWith("opened:")) {
    const data = sessionStorage.getItem(OPENED_KEY);
    if (data === null) throw new ReplayRefused("the opened replay file is gone; open it again");
    name = name.slice("opened:".length);
    bytes = latin1Bytes(data);
  } else {
    bytes = await fetchReplay(name);
  }
  const file = FETCHED + "/replay-" + (shownNames.size + 1) + ".replay";
  FS.writeFile(file, bytes);
  shownNames.set(file, name);
  return file;
}

// --- The game ------------------------------------------------------------------------------
const downloadText = $("download-text");
const downloadProgress = $("download-progress");
function showProgress(loaded, total) {
  downloadProgress.max = total;
  downloadProgress.value = loaded;
  downloadText.textContent = "Loading Pondix… " + Math.round(100 * loaded / total) + " %";
}

function webGl2Missing() {
  try {
    return !document.createElement("canvas").getContext("webgl2");
  } catch (e) {
    return true;
  }
}

async function start() {
  if (webGl2Missing()) {
    refuse("Pondix draws with WebGL 2, which this browser does not offer here (it may be turned " +
      "off in its settings, or the graphics driver may not allow it). A browser with WebGL 2 " +
      "plays it.", 1);
    return;
  }
  // The code and the data arrive together; the progress counts both.
  const arrived = new Map();
  const progress = (file) => (loaded, total) => {
    arrived.set(file, [loaded, total]);
    const sum = (i) => [...arrived.values()].reduce((a, v) => a + v[i], 0);
    showProgress(sum(0), sum(1));
  };
  let data;
  let code;
  try {
    const files = await gameFiles();
    [data, code] = await Promise.all([loadGameData(files.data, progress("data")),
      loadGameData(files.code, progress("code"))]);
    forgetOtherFiles([files.data, files.code]).catch(() => {});
  } catch (error) {
    refuse("The game cannot be loaded: " + error.message, 1);
    return;
  }
  let replayFailure = null;
  window.Module = {
    canvas: $("canvas"),
    arguments: [],
    print: (line) => print(line, false),
    printErr: (line) => print(line, true),
    getPreloadedPackage: () => data,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(code, imports).then(({ instance, module }) => receive(instance, module),
        (error) => refuse("The game cannot be started in this browser: " + error.message, 1));
      return {};
    },
    preRun: [() => {
      const FS = Module.FS;
      Module.addRunDependency("pondix-storage");
      (async () => {
        await restoreStorage(FS);
        unpackSounds(FS);  // after the data's own preRun step, which comes after this one
        if (replay !== null) Module.arguments.push(action, await replayArgument(FS, replay));
      })().catch((error) => {
        replayFailure = error instanceof ReplayRefused ? error.message : String(error);
      }).finally(() => {
        if (replayFailure !== null) {
          // The game never starts: the page says what went wrong with what the player gave.
          pondixPage.messageBox(replayFailure, "Pondix").then(() => refuse(replayFailure, 2));
          return;
        }
        Module.removeRunDependency("pondix-storage");
      });
    }],
    onAbort: (what) => { status.state = "ended"; print("pondix: aborted: " + what, true); },
  };
  const script = document.createElement("script");
  script.src = "pondix.js";
  script.onerror = () => refuse("The game cannot be loaded (pondix.js).", 1);
  document.body.append(script);
}

// --- What the game calls -------------------------------------------------------------------
const channel = new MessageChannel();
const turns = [];
let lastTurn = performance.now();
channel.port1.onmessage = () => {
  lastTurn = performance.now();
  const next = turns.shift();
  if (next) next();
};
const yieldTurn = () => new Promise((resolve) => { turns.push(resolve); channel.port2.postMessage(0); });
// The longest the game runs without giving the browser a turn (milliseconds).
const LONGEST_WITHOUT_TURN = 16;

const loading = $("loading");
const loadingBar = $("loading-bar");
const loadingFill = $("loading-bar-fill");
const loadingStatus = $("loading-status");
let loadingArt = false;
let fullscreenWanted = false;

function pictureUrl(file) {
  try {
    return URL.createObjectURL(new Blob([Module.FS.readFile(file)], { type: "image/bmp" }));
  } catch (e) {
    return "";  // a missing picture is not drawn, as on the desktop
  }
}

window.pondixPage = {
  // The game's frame wait: gives the browser its turn; a hidden page waits to be shown.
  nap(ms) {
    return new Promise((resolve) => {
      const go = () => {
        if (document.hidden) {
          document.addEventListener("visibilitychange", go, { once: true });
        } else if (ms >= 4) {
          setTimeout(() => { lastTurn = performance.now(); resolve(); }, ms);
        } else {
          yieldTurn().then(resolve);  // no timer's 4 ms clamp for short waits
        }
      };
      go();
    });
  },
  yieldTurn,
  // True when the browser has had no turn for too long.
  turnDue: () => performance.now() - lastTurn >= LONGEST_WITHOUT_TURN,
  // True when this tab records its sessions and keeps its games.
  records: () => !!status.records,
  // True while a dialog or a field of the page has the keys.
  takesKeys() {
    if (document.querySelector("dialog[open]")) return true;
    const active = document.activeElement;
    return !!active && ["INPUT", "SELECT", "TEXTAREA"].includes(active.tagName);
  },
  messageBox(text, title) {
    return new Promise((resolve) => {
      const dialog = $("message-dialog");
      $("message-title").textContent = title;
      $("message-text").textContent = shown(text);
      dialog.addEventListener("close", () => resolve(), { once: true });
      dialog.showModal();
    });
  },
  inputBox(prompt, title) {
    return new Promise((resolve) => {
      const dialog = $("input-dialog");
      const field = $("input-text");
      $("input-title").textContent = title;
      $("input-prompt").textContent = prompt;
      field.value = "";
      dialog.returnValue = "";
      dialog.addEventListener("close", () => {
        resolve(dialog.returnValue === "ok" ? field.value : null);
        $("canvas").focus();
      }, { once: true });
      dialog.showModal();
      field.focus();
    });
  },
  // A new tab; the link to it when the browser kept it from opening. (With "noopener" the
  // browser answers null even for a tab it opened, so the opener is cut off by hand instead.)
  openTab(address) {
    const opened = window.open(address, "_blank");
    if (opened) {
      opened.opener = null;
      $("tab-notice").hidden = true;
    } else {
      $("tab-link").href = address;
      $("tab-notice").hidden = false;
    }
  },
  setCanvasSize(width, height, fullscreen) {
    const game = $("game");
    game.style.setProperty("--game-width", width);
    game.style.setProperty("--game-height", height);
    fullscreenWanted = !!fullscreen;
  },
  showGame() {
    status.state = "loading";
    $("download").hidden = true;
    loading.hidden = false;
  },
  loadingScreen(barWidth, barVisible, text, textVisible) {
    if (!loadingArt) {
      loadingArt = true;
      $("loading-picture").src = pictureUrl("/data/loading.bmp");
      const bar = pictureUrl("/data/loadbar.bmp");
      if (bar) loadingFill.style.backgroundImage = "url(" + bar + ")";
    }
    barVisible = !!barVisible;
    textVisible = !!textVisible;
    loadingBar.hidden = !barVisible;
    loadingBar.style.width = Math.max(0, barWidth) + "px";
    loadingFill.style.width = Math.max(0, barWidth) + "px";
    loadingStatus.hidden = !textVisible;
    loadingStatus.textContent = text;
  },
  // Shakes every controller that can for `ms` milliseconds.
  shake(ms) {
    for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
      if (pad && pad.vibrationActuator) {
        pad.vibrationActuator.playEffect("dual-rumble",
          { duration: ms, strongMagnitude: 0.75, weakMagnitude: 0.75 }).catch(() => {});
      }
    }
  },
  framePresented() {
    if (status.frames++ === 0) {
      status.firstFrameMs = performance.now();
      status.state = "running";
      loading.hidden = true;
      $("canvas").focus();
    }
  },
  unloaded() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  },
  gameEnded(code) {
    status.exitCode = code;
    status.state = "ended";
    loading.hidden = true;
    $("ended").hidden = false;
    persist();
  },
};

// Enter answers a dialog with OK wherever its focus is, as the desktop's dialogs do.
addEventListener("keydown", (event) => {
  const open = document.querySelector("dialog[open]");
  if (open && event.key === "Enter" && !open.hasAttribute("data-form")) {
    event.preventDefault();
    event.stopImmediatePropagation();  // the dialog's key, not the game's
    open.close("ok");
  }
}, true);

// The loading screen's 640 x 480 layout follows the game's width on the page.
new ResizeObserver(() => {
  $("game").style.setProperty("--loading-scale", $("game").clientWidth / 640);
}).observe($("game"));

// --- Full screen ---------------------------------------------------------------------------
// Browsers enter full screen only on a key press or click: the game's wish waits for the next
// one. Escape in full screen is the browser's: it leaves full screen, and the game does not
// see it; the next Escape is the game's.
function enterFullscreen() {
  const game = $("game");
  if (!document.fullscreenElement && game.requestFullscreen) {
    game.requestFullscreen().catch(() => {});
  }
}
const onGesture = () => {
  if (fullscreenWanted) {
    fullscreenWanted = false;
    enterFullscreen();
  }
};
addEventListener("keydown", onGesture, true);
addEventListener("pointerdown", onGesture, true);
$("fullscreen").addEventListener("click", enterFullscreen);
// The page's buttons never take the keys from the game.
for (const button of document.querySelectorAll("#touch-keys button")) {
  button.addEventListener("mousedown", (e) => e.preventDefault());
}
$("play-again").addEventListener("click", () => location.assign(location.pathname));

// --- Settings panel: the settings program's role ------------------------------------------
// Writes a value so it reads back as itself, as the settings program does.
const quoted = (value) => /[,\r\n"]|^\s|\s$/.test(value) ? '"' + value + '"' : value;

// Offers the sizes whose pictures the screen shows without enlarging them (its device pixels).
function offerSizes() {
  const select = $("setting-size");
  const ratio = window.devicePixelRatio || 1;
  const fit = sizesThatFit(Math.round(screen.width * ratio), Math.round(screen.height * ratio));
  for (const option of select.options) option.hidden = option.disabled = !fit.includes(option.value);
}

function showSettings(text) {
  const [full, width, height, music, filtering, flat] = settingLines(text);
  const select = $("setting-size");
  select.value = width + "x" + height;
  if (select.selectedIndex < 0) select.value = "640x480";
  if (select.selectedOptions[0] && select.selectedOptions[0].disabled) {
    const offered = [...select.options].filter((o) => !o.disabled);
    select.value = offered[offered.length - 1].value;
  }
  $("setting-fullscreen").checked = full === "TRUE";
  $("setting-music").checked = music === "TRUE";
  $("setting-filtering").checked = filtering === "TRUE";
  $("setting-flat").checked = flat === "TRUE";
}
offerSizes();
showSettings(savedSettings);

$("settings").addEventListener("submit", () => {
  const lines = settingLines(localStorage.getItem(SETTINGS_KEY) || DEFAULTS);
  const [width, height] = $("setting-size").value.split("x");
  const flag = (id) => ($(id).checked ? "TRUE" : "FALSE");
  const text = [flag("setting-fullscreen"), width, height, flag("setting-music"),
    flag("setting-filtering"), flag("setting-flat"), lines[6] || "18"]
    .map(quoted).join("\r\n") + "\r\n";
  localStorage.setItem(SETTINGS_KEY, text);
  savedSettings = text;
  // The game's own copy too, or the next persist() would find it different and write it back.
  const FS = window.Module && Module.FS;
  if (FS && status.storageReady) FS.writeFile(SETTINGS_FILE, latin1Bytes(text));
  $("settings-note").textContent = "Saved.";
  status.settingsSaved = text;
  if (!params.has("keep-running")) location.assign(location.pathname);
});

// --- Replays panel -------------------------------------------------------------------------
for (const button of document.querySelectorAll("[data-watch]")) {
  button.addEventListener("click", () => location.assign("?replay=" + button.dataset.watch));
}
function keptBytes(name) {
  try {
    return Module.FS.readFile(REPLAYS + "/" + name + ".replay");
  } catch (e) {
    return null;
  }
}
for (const button of document.querySelectorAll("[data-download]")) {
  button.addEventListener("click", () => {
    const name = button.dataset.download;
    const bytes = keptBytes(name);
    if (!bytes) {
      pondixPage.messageBox("No such game has been kept yet in this browser.", "Pondix");
      return;
    }
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = "pondix-" + name + ".replay";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });
}
$("replay-file").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  if (!file) return;
  try {
    keepOpenedFile(sessionStorage, OPENED_KEY, file.name, new Uint8Array(await file.arrayBuffer()));
  } catch (error) {
    event.target.value = "";
    const text = error instanceof ReplayRefused ? error.message : String(error);
    print("pondix: " + text, true);
    await pondixPage.messageBox(text, "Pondix");
    return;
  }
  location.assign("?replay=" + encodeURIComponent("opened:" + file.name));
});

setUpBoard({ keptBytes, messageBox: (text) => pondixPage.messageBox(text, "Pondix") });

// --- An installed, offline page --------------------------------------------------------------
if ("serviceWorker" in navigator && !params.has("no-offline")) {
  navigator.serviceWorker.register("sw.js").catch((error) => {
    console.error("pondix: the page cannot be kept for offline play:", error);
  });
}

start();
