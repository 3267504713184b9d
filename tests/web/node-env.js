// The suites read SIDEWAYS_ASSETS and TMPDIR like the desktop's: hand them node's environment.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () { Object.assign(ENV, process.env); });
