// Kettlefern's page, inside the program's script (emcc --pre-js): the save folder in the
// browser's IndexedDB, and the browser's devices brought to the game (web/WebMain.cpp takes
// them at its next frame).
//  - Saves: /save is IDBFS, read in before the game starts; the game writes each save whole
//    beside the old one and renames it over (engine/services/SafeFile.cpp), and each rename
//    into /save sends the folder to IndexedDB in one transaction, so a closed tab keeps the
//    last save or the one before, never half of one.
//  - Window: the canvas fills the window; a resize (a turned phone, full screen) resizes the
//    game's window, which draws its 16:9 picture with bars as on the desktop.
//  - Tilt: devicemotion's gravity where the device has one, else deviceorientation's angles;
//    otherwise the keys (J, L, I, K).
//  - Home: the page hidden (another tab or app) is the phone's Home key; shown, it is back.
//  - Brightness: an ambient light sensor where the browser exposes one; otherwise F5 / F6.
//  - Sound starts on the first touch, click or key (browsers allow audio only after one).
//  - Links (rate, share) open in a new tab.
(function () {
  'use strict';
  var saving = false, saveAgain = false;
  function syncSaves() {
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    Module.kfSyncs = (Module.kfSyncs || 0) + 1;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.warn('kettlefern: the save did not reach IndexedDB: ' + err);
      Module.kfSynced = (Module.kfSynced || 0) + 1;
      if (saveAgain) {
        saveAgain = false;
        syncSaves();
      }
    });
  }
  Module.kfSyncSaves = syncSaves;
  Module.kfSaving = function () { return saving || saveAgain; };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('kf-saves');
    FS.syncfs(true, function (err) {
      if (err) console.warn('kettlefern: no saves from IndexedDB: ' + err);
      removeRunDependency('kf-saves');
    });
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var r = rename.apply(FS, arguments);
      if (String(to).indexOf('/save/') === 0) syncSaves();
      return r;
    };
  });

  // The first frame drawn takes the loading cover away.
  var frames = 0;
  Module.kfFrame = function () {
    if (frames++ === 0) {
      window.kfTimes && (window.kfTimes.firstFrame = performance.now());
      window.kfStarted = true;
      document.getElementById('loading').hidden = true;
      var full = document.getElementById('full');
      if (document.fullscreenEnabled || document.webkitFullscreenEnabled) full.hidden = false;
      Module.canvas.focus();
    }
    Module.kfFrames = frames;
  };

  function call(name) {
    var f = Module['_' + name];
    if (!f || !window.kfStarted) return;
    f.apply(null, Array.prototype.slice.call(arguments, 1));
  }

  window.addEventListener('resize', function () {
    call('kf_web_resize', window.innerWidth, window.innerHeight);
  });
  var fullButton = document.getElementById('full');
  fullButton.addEventListener('click', function () {
    var el = document.documentElement;
    if (document.fullscreenElement || document.webkitFullscreenElement)
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    else
      (el.requestFullscreen || el.webkitRequestFullscreen).call(el);
    Module.canvas.focus();
  });

  document.addEventListener('visibilitychange', function () {
    call('kf_web_visible', document.hidden ? 0 : 1);
    if (document.hidden) syncSaves();
  });
  window.addEventListener('pagehide', syncSaves);

  // Gravity in the screen's frame: the device's axes turned by the screen's angle. `up` is the
  // push against gravity in the device's frame, in g.
  var G = 9.80665, motionGravity = false;
  function tilt(x, y, z) {
    var angle = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
    var r = angle * Math.PI / 180, c = Math.cos(r), s = Math.sin(r);
    // The game wants gravity (down), not the push against it.
    call('kf_web_gravity', -(x * c - y * s), -(x * s + y * c), -z);
  }
  window.addEventListener('devicemotion', function (e) {
    var a = e.accelerationIncludingGravity;
    if (!a || a.x === null || a.y === null) return;
    motionGravity = true;
    tilt(a.x / G, a.y / G, (a.z || 0) / G);
  });
  // Where the motion gives no gravity, the device's orientation does: beta about its x axis,
  // gamma about its y axis (alpha, about the vertical, does not move gravity).
  window.addEventListener('deviceorientation', function (e) {
    if (motionGravity || e.beta === null || e.gamma === null) return;
    var b = e.beta * Math.PI / 180, g = e.gamma * Math.PI / 180;
    tilt(-Math.cos(b) * Math.sin(g), Math.sin(b), Math.cos(b) * Math.cos(g));
  });

  function lightLevel(lux) {
    return 255 * Math.min(1, Math.log10(1 + Math.max(0, lux)) / Math.log10(1 + 1000));
  }
  if ('AmbientLightSensor' in window) {
    try {
      var sensor = new window.AmbientLightSensor();
      sensor.addEventListener('reading', function () { call('kf_web_light', lightLevel(sensor.illuminance)); });
      sensor.addEventListener('error', function () {});
      sensor.start();
    } catch (e) { /* not allowed here: F5 / F6 */ }
  }
  window.addEventListener('devicelight', function (e) { call('kf_web_light', lightLevel(e.value)); });

  // The first touch, click or key starts the sound (and asks for the motion sensor where the
  // browser asks the player first).
  function unlock() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
    if (window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === 'function' &&
        !unlock.asked) {
      unlock.asked = true;
      DeviceMotionEvent.requestPermission().catch(function () {});
    }
    if (ctx && ctx.state === 'running') {
      ['pointerdown', 'touchend', 'keydown'].forEach(function (t) {
        window.removeEventListener(t, unlock, true);
      });
    }
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { window.addEventListener(t, unlock, true); });

  // The function keys are the game's (F5 would reload the page, F1 open the browser's help).
  window.addEventListener('keydown', function (e) {
    if (/^F([1-9]|1[0-2])$/.test(e.key) && !e.ctrlKey && !e.metaKey) e.preventDefault();
  }, true);

  // A value of the game as a play script reads it ('scene', 'pref.progress'), for the tests.
  Module.kfQuery = function (text) {
    return Module.ccall('kf_web_query', 'string', ['string'], [text]);
  };

  Module.kfOpen = function (url) {
    Module.kfOpened = url;
    window.open(url, '_blank', 'noopener');
  };
})();
