// The page around the game: the loading bar while puddlestep.data arrives,
// and a page that never scrolls, zooms or opens a menu under the player's
// fingers. The game itself (puddlestep.js) reads `Module`.
"use strict";

var Module = (function () {
  var loading = document.getElementById("loading");
  var bar = document.querySelector("#bar div");
  var statusLine = document.getElementById("status");
  var failed = false;

  function show(text, fraction) {
    statusLine.textContent = text;
    if (fraction !== undefined) bar.style.width = Math.round(fraction * 100) + "%";
  }

  // The player's folder, where the game keeps its record: SDL's per-user
  // folder for the game in a browser (the engine's writable path). Its
  // files live in memory while the page runs; here they are kept in the
  // site's storage (IndexedDB, through Emscripten's IDBFS), loaded before
  // the game starts, and the engine writes each save back.
  var PLAYER_FOLDER = "/libsdl/puddlestep";

  function loadPlayerFolder() {
    FS.mkdirTree(PLAYER_FOLDER);
    var storage = null;
    try {
      storage = window.indexedDB || null;
    } catch (denied) {
      // A page without the right to storage may throw here.
    }
    if (!storage) {
      console.log("page: this browser keeps no storage for the page; the record lasts until the page is closed");
      return;
    }
    FS.mount(IDBFS, {}, PLAYER_FOLDER);
    addRunDependency("player folder");
    FS.syncfs(true, function (error) {
      if (error) {
        // Private windows and file:// pages may refuse IndexedDB: the game
        // goes on as without it, the folder in memory alone.
        FS.unmount(PLAYER_FOLDER);
        FS.mkdirTree(PLAYER_FOLDER);
        console.log("page: the browser's storage could not be opened (" + error +
                    "); the record lasts until the page is closed");
      }
      removeRunDependency("player folder");
    });
  }

  return {
    canvas: document.getElementById("canvas"),
    preRun: [loadPlayerFolder],
    // The game's log lines, as on the desktop's standard error.
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    // Emscripten reports the download as "Downloading data... (bytes/total)",
    // then "Running...", then "" once the game has started.
    setStatus: function (text) {
      if (failed) return;
      if (text === "") {
        loading.style.display = "none";
        return;
      }
      var progress = /\((\d+)\/(\d+)\)/.exec(text);
      if (/^Downloading/.test(text) && progress && Number(progress[2]) > 0) {
        var fraction = Number(progress[1]) / Number(progress[2]);
        show("Loading… " + Math.floor(fraction * 100) + "%", fraction);
      } else if (/^Running/.test(text)) {
        show("Starting…", 1);
      }
    },
    // What is still awaited before the game starts (the data, the
    // WebAssembly); the data's bytes move the bar.
    monitorRunDependencies: function (left) {
      if (left === 0 && !failed) show("Starting…", 1);
    },
    onAbort: function (what) {
      failed = true;
      loading.className = "failed";
      loading.style.display = "";
      show("The game could not start in this browser: " + what);
    },
  };
})();

(function () {
  // The canvas's own touch handlers (SDL's) already stop the browser's
  // scrolling and its mouse emulation; a finger that slides off the canvas,
  // a pinch or a long press must not move or zoom the page either.
  function stop(event) {
    if (event.cancelable) event.preventDefault();
  }
  var options = { passive: false };
  ["touchstart", "touchmove", "touchend", "touchcancel", "gesturestart", "gesturechange", "contextmenu", "dblclick"]
    .forEach(function (type) { document.addEventListener(type, stop, options); });
  // Keys reach the game wherever the page's focus is; the canvas takes it
  // so that a click leaves no other element focused.
  Module.canvas.addEventListener("pointerdown", function () { Module.canvas.focus(); });
})();
