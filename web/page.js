// The page around the game (pondix.js, built from the game's C++): its data download, loading
// screen, dialogs, settings panel, replays, and the storage that keeps settings and replays in the
// browser. The game calls into `pondixPage`; tests read `window.pondix` (see README.md here).
"use strict";

(() => {
  const SETTINGS_KEY = "pondix.cfg";              // local storage: the settings file's text
  const OPENED_KEY = "pondix.opened-replay";      // session storage: a replay file the player opened
  const SETTINGS_FILE = "/settings/pondix.cfg";
  const REPLAYS = "/replays";                     // the recorded session and kept games (IndexedDB)
  const DEFAULTS = "FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n";

  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);

  // What tests and curious players can read: the page's progress and the game's output.
  const status = {
    state: "downloading",  // then "loading" (the game's loading screen), "running", "ended"
    frames: 0,             // frames the game has shown
    firstFrameMs: null,    // page time of the first frame
    exitCode: null,
    output: [],            // every line the game printed, standard output and error alike
  };
  window.pondix = status;

  const print = (line, error) => {
    status.output.push(line);
    (error ? console.error : console.log)(line);
  };

  // --- The game's command line from the page's address -------------------------------------
  // ?replay=NAME watches demo, last, best, current or a replay at a URL relative to the page;
  // &timedemo times it instead.
  const replay = params.get("replay");
  const action = params.has("timedemo") ? "--timedemo" : "--replay";
  const KEPT = ["demo", "last", "best", "current"];

  // --- Storage -------------------------------------------------------------------------------
  let savedSettings = null;
  let replaysDirty = false;

  function restoreStorage(FS) {
    FS.mkdir("/settings");
    const text = localStorage.getItem(SETTINGS_KEY);
    if (text !== null) FS.writeFile(SETTINGS_FILE, latin1Bytes(text));
    savedSettings = text;
    FS.mkdir(REPLAYS);
    FS.mount(FS.filesystems.IDBFS, {}, REPLAYS);
    FS.mkdir("/fetched");
  }

  function latin1Bytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }
  const latin1Text = (bytes) => Array.from(bytes, (b) => String.fromCharCode(b)).join("");

  // Keeps the settings file in local storage and the replays folder in the database.
  function persist() {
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
    if (!replaysDirty) {
      replaysDirty = true;
      FS.syncfs(false, (error) => {
        replaysDirty = false;
        if (error) console.error("pondix: the replays cannot be kept in this browser:", error);
      });
    }
  }
  setInterval(persist, 2000);
  addEventListener("pagehide", persist);
  document.addEventListener("visibilitychange", () => { if (document.hidden) persist(); });

  // --- The module --------------------------------------------------------------------------
  const downloadText = $("download-text");
  const downloadProgress = $("download-progress");
  window.Module = {
    canvas: $("canvas"),
    arguments: [],
    print: (line) => print(line, false),
    printErr: (line) => print(line, true),
    setStatus: (text) => {
      // "Downloading data... (loaded/total)" while the art arrives.
      const m = /\((\d+)\/(\d+)\)/.exec(text || "");
      if (m) {
        downloadProgress.max = Number(m[2]);
        downloadProgress.value = Number(m[1]);
        downloadText.textContent = "Loading Pondix… " + Math.round(100 * m[1] / m[2]) + " %";
      }
    },
    preRun: [() => {
      const FS = Module.FS;
      restoreStorage(FS);
      Module.addRunDependency("pondix-storage");
      FS.syncfs(true, (error) => {
        if (error) console.error("pondix: the kept replays cannot be read:", error);
        status.storageReady = true;
        Module.removeRunDependency("pondix-storage");
      });
      if (replay !== null) {
        Module.addRunDependency("pondix-replay");
        fetchReplay(replay).then((name) => {
          Module.arguments.push(action, name);
        }).catch((error) => {
          print("pondix: " + error.message, true);
          Module.arguments.push(action, "/fetched/missing.replay");
        }).finally(() => Module.removeRunDependency("pondix-replay"));
      }
    }],
    onAbort: (what) => { status.state = "ended"; print("pondix: aborted: " + what, true); },
  };

  // The replay named on the address, as the game's command line names it.
  async function fetchReplay(name) {
    if (KEPT.includes(name)) return name;
    if (name.startsWith("opened:")) {
      const data = sessionStorage.getItem(OPENED_KEY);
      if (data === null) throw new Error("the opened replay file is gone; open it again");
      Module.FS.writeFile("/fetched/opened.replay", latin1Bytes(data));
      return "/fetched/opened.replay";
    }
    const response = await fetch(new URL(name, location.href));
    if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
    const file = "/fetched/" + (name.split("/").pop().replace(/[^\w.-]/g, "_") || "fetched.replay");
    Module.FS.writeFile(file, new Uint8Array(await response.arrayBuffer()));
    return file;
  }

  // --- What the game calls -------------------------------------------------------------------
  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => { const next = turns.shift(); if (next) next(); };
  const yieldTurn = () => new Promise((resolve) => { turns.push(resolve); channel.port2.postMessage(0); });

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
            setTimeout(resolve, ms);
          } else {
            yieldTurn().then(resolve);  // no timer's 4 ms clamp for short waits
          }
        };
        go();
      });
    },
    yieldTurn,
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
        $("message-text").textContent = text;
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
    openTab(address) {
      const opened = window.open(address, "_blank", "noopener");
      if (!opened) {
        $("tab-link").href = address;
        $("tab-notice").hidden = false;
      }
    },
    setCanvasSize(width, height, fullscreen) {
      const canvas = $("canvas");
      canvas.style.width = width + "px";
      canvas.style.height = height + "px";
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
    if (open && event.key === "Enter") {
      event.preventDefault();
      event.stopImmediatePropagation();  // the dialog's key, not the game's
      open.close("ok");
    }
  }, true);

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
  // The seven lines: full screen, width, height, music, filtering, flat shading, frame delay.
  function settingLines(text) {
    const lines = (text || DEFAULTS).split(/\r\n|\r|\n/);
    while (lines.length < 7) lines.push("");
    return lines.slice(0, 7).map((line) => line.replace(/^"(.*)"$/, "$1"));
  }
  // Writes a value so it reads back as itself, as the settings program does.
  const quoted = (value) => /[,\r\n"]|^\s|\s$/.test(value) ? '"' + value + '"' : value;

  function showSettings(text) {
    const [full, width, height, music, filtering, flat] = settingLines(text);
    $("setting-size").value = width + "x" + height;
    if ($("setting-size").selectedIndex < 0) $("setting-size").value = "640x480";
    $("setting-fullscreen").checked = full === "TRUE";
    $("setting-music").checked = music === "TRUE";
    $("setting-filtering").checked = filtering === "TRUE";
    $("setting-flat").checked = flat === "TRUE";
  }
  showSettings(localStorage.getItem(SETTINGS_KEY));

  $("settings").addEventListener("submit", () => {
    const lines = settingLines(localStorage.getItem(SETTINGS_KEY));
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
  for (const button of document.querySelectorAll("[data-download]")) {
    button.addEventListener("click", () => {
      const name = button.dataset.download + ".replay";
      let bytes;
      try {
        bytes = Module.FS.readFile(REPLAYS + "/" + name);
      } catch (e) {
        pondixPage.messageBox("No such game has been kept yet in this browser.", "Pondix");
        return;
      }
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
      link.download = "pondix-" + name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    });
  }
  $("replay-file").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    sessionStorage.setItem(OPENED_KEY, latin1Text(bytes));
    location.assign("?replay=opened:" + encodeURIComponent(file.name));
  });
})();
