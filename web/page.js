// The page's side of the game, linked in front of sideways.js: the saved-data folder kept
// in IndexedDB, the canvas's size, messages in place of the game, and window.sideways.
Module.sidewaysPage = (function () {
  let trouble = null;    // what went wrong with saving, for the game to say once
  let flushing = false;
  let again = false;     // a save asked for while one ran
  let waiting = [];      // callers of saved(), told when no save is left to run
  let flushes = 0;

  function describe(error) {
    if (!error) return 'unknown trouble';
    if (error.message) return error.message;
    if (error.errno !== undefined) return 'file system error ' + error.errno;
    return String(error);
  }

  function settle() {
    if (flushing) return;
    const told = waiting;
    waiting = [];
    told.forEach(function (resolve) { resolve(trouble); });
  }

  function flushData() {
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (error) {
      flushing = false;
      flushes++;
      trouble = error ? 'IndexedDB: ' + describe(error) : null;
      if (again) { again = false; flushData(); return; }
      settle();
    });
  }

  const page = {
    cssWidth: function () { return Math.max(1, Math.round(Module.canvas.clientWidth || window.innerWidth)); },
    cssHeight: function () { return Math.max(1, Math.round(Module.canvas.clientHeight || window.innerHeight)); },
    flushData: flushData,
    dataTrouble: function () { return trouble; },
    showError: function (message) { (Module.sidewaysShowError || console.error)(message); },
    frameDrawn: function () {
      window.sideways.firstFrameMs = performance.now();
      if (Module.sidewaysStarted) Module.sidewaysStarted();
    },
  };

  window.sideways = {
    // One automation runner command on the live game; its JSON answer as a string.
    run: function (line) {
      if (!Module.calledRun) return '{"error":"the game has not started"}';
      return Module.ccallRun(String(line));
    },
    // Resolves once every save asked for so far has reached IndexedDB (with its trouble).
    saved: function () {
      return new Promise(function (resolve) { waiting.push(resolve); settle(); });
    },
    flushes: function () { return flushes; },
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    try {
      FS.mount(IDBFS, {}, '/data');
    } catch (error) {
      trouble = 'IndexedDB: ' + describe(error);
      return;
    }
    addRunDependency('sideways-data');
    FS.syncfs(true, function (error) {
      // Private windows and full quotas land here: the game plays on, unsaved, and says so.
      if (error) trouble = 'IndexedDB: ' + describe(error);
      removeRunDependency('sideways-data');
    });
  });
  Module.onRuntimeInitialized = function () {
    Module.ccallRun = Module.cwrap('sideways_run', 'string', ['string']);
  };
  return page;
})();
