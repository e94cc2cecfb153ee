// The page around the game: the canvas as the screen (its size in device pixels), the save in
// the browser's persistent storage, a few options from the address (?lang=ko&seed=3), and the
// hooks the browser test reads (Module.pusherFrames, Module.firstFrameMs, _pusher_state).
"use strict";
(function () {
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const ratio = Math.max(1, window.devicePixelRatio || 1);
  const width = Math.max(64, Math.round(window.innerWidth * ratio));
  const height = Math.max(64, Math.round(window.innerHeight * ratio));
  const args = ["--screen", width + "x" + height, "--data-dir", "/persist/pusher"];
  const query = new URLSearchParams(window.location.search);
  for (const key of ["lang", "seed", "scene", "server"]) {
    const value = query.get(key);
    if (value !== null && /^[A-Za-z0-9_.:\/-]{1,200}$/.test(value)) {
      args.push("--" + key, value);
    }
  }
  if (navigator.onLine) {
    args.push("--online");
  }
  const started = performance.now();

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [function () {
      // The save lives in IndexedDB; the game starts once the stored copy is back in place.
      FS.mkdir("/persist");
      FS.mount(IDBFS, {}, "/persist");
      addRunDependency("pusher-storage");
      FS.syncfs(true, function (err) {
        if (err) {
          console.error("pusher: the browser's storage could not be read: " + err);
        }
        removeRunDependency("pusher-storage");
      });
    }],
    onFirstFrame: function () {
      Module.firstFrameMs = performance.now() - started;
      status.style.display = "none";
      canvas.focus();
    },
    onGameEnd: function () {
      status.textContent = "Thanks for playing.";
      status.style.display = "flex";
    },
    onAbort: function (what) {
      status.textContent = "The game stopped: " + what;
      status.style.display = "flex";
    },
  };

  // The phone's back gesture reaches the game as its back key (Escape).
  history.pushState({ pusher: true }, "");
  window.addEventListener("popstate", function () {
    history.pushState({ pusher: true }, "");
    for (const type of ["keydown", "keyup"]) {
      canvas.dispatchEvent(new KeyboardEvent(type, { key: "Escape", code: "Escape", keyCode: 27, bubbles: true }));
    }
  });
  // Hidden or leaving: the game pauses (and saves) at once; rAF frames stop while hidden.
  document.addEventListener("visibilitychange", function () {
    if (!Module.pusherFrames) return;
    if (document.visibilityState === "hidden") Module._pusher_page_hidden();
    else Module._pusher_page_shown();
  });
  window.addEventListener("pagehide", function () {
    if (Module.pusherFrames) Module._pusher_page_hidden();
  });
  canvas.addEventListener("touchstart", () => canvas.focus(), { passive: true });
  canvas.addEventListener("mousedown", () => canvas.focus());
})();
