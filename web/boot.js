// Kettlefern's page, before the program: checks that the browser can run it, fetches the
// game's data (index.data) and program (index.wasm) with a loading bar, then starts the
// program's script (index.js, kept in the page's <template id="program">). Whatever goes
// wrong ends on a message saying what, never on a blank page.
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };
  var russian = /^ru\b/i.test(navigator.language || '');
  var words = russian ? {
    loading: 'Загрузка…', starting: 'Запуск…',
    noWasm: 'Этот браузер не может запустить Kettlefern: нужен WebAssembly (Chrome, Firefox, Safari или Edge последних лет).',
    noFiles: 'Файлы игры не загрузились. Проверьте соединение и обновите страницу.',
    badData: 'Файл данных игры (index.data) повреждён или не от этой версии. Обновите страницу; если не поможет, сайт собран неверно.',
    stopped: 'Игра остановилась из-за ошибки. Обновите страницу, чтобы начать снова.',
    ended: 'Игра закрыта. Обновите страницу, чтобы играть снова.',
  } : {
    loading: 'Loading…', starting: 'Starting…',
    noWasm: 'This browser cannot run Kettlefern: it needs WebAssembly (a Chrome, Firefox, Safari or Edge of the last few years).',
    noFiles: 'The game\'s files did not load. Check the connection and reload the page.',
    badData: 'The game\'s data file (index.data) is damaged or not of this version. Reload the page; if that does not help, the site was built wrongly.',
    stopped: 'The game stopped on an error. Reload the page to start again.',
    ended: 'The game was closed. Reload the page to play again.',
  };
  var errors = [];

  // The message, once: the first problem is the one to tell.
  function problem(text, detail) {
    if (window.kfProblem) return;
    window.kfProblem = text;
    $('loading').hidden = true;
    $('full').hidden = true;
    $('problem-text').textContent = text;
    $('problem-detail').textContent = detail || '';
    $('problem').hidden = false;
    console.error('kettlefern: ' + text + (detail ? ' (' + detail + ')' : ''));
  }
  window.kfShowProblem = problem;
  // Once the files are here, an error is the program's.
  var fetched = false;
  window.addEventListener('error', function (e) {
    problem(fetched ? words.stopped : words.noFiles, String(e.message || e));
  });
  window.addEventListener('unhandledrejection', function (e) {
    problem(fetched ? words.stopped : words.noFiles, String(e.reason));
  });

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function' ||
      !window.fetch || !window.Promise || !window.indexedDB) {
    problem(words.noWasm, !window.indexedDB ? 'IndexedDB is missing (a private window may turn it off)' : '');
    return;
  }

  var parts = { data: { url: 'index.data', loaded: 0, total: 0 },
                wasm: { url: 'index.wasm', loaded: 0, total: 0 } };
  function showProgress() {
    var loaded = parts.data.loaded + parts.wasm.loaded;
    var total = Math.max(parts.data.total + parts.wasm.total, loaded, 1);
    var pct = Math.round(100 * loaded / total);
    $('fill').style.width = pct + '%';
    $('bar').setAttribute('aria-valuenow', pct);
    $('status').textContent = words.loading + ' ' + (loaded / 1048576).toFixed(1) + ' / ' +
      (total / 1048576).toFixed(1) + ' MB';
  }
  function fetchPart(part) {
    return fetch(part.url).then(function (r) {
      if (!r.ok) throw new Error(part.url + ': ' + r.status + ' ' + r.statusText);
      part.total = Number(r.headers.get('Content-Length')) || 0;
      if (!r.body || !r.body.getReader) {
        return r.arrayBuffer().then(function (b) { part.loaded = b.byteLength; showProgress(); return b; });
      }
      var reader = r.body.getReader(), chunks = [];
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(part.loaded), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(step.value);
          part.loaded += step.value.length;
          showProgress();
          return pump();
        });
      }
      return pump();
    });
  }

  // The address's ?lang=ru and ?scene=N (a scene by its number, to start in) reach the
  // program as its command line does.
  function programArguments() {
    var q = new URLSearchParams(location.search), args = [];
    var lang = q.get('lang');
    if (lang && /^[a-z]{2}$/.test(lang)) args.push('--lang', lang);
    var scene = q.get('scene');
    if (scene && /^[0-9]{1,3}$/.test(scene)) args.push('--scene', scene);
    return args;
  }

  showProgress();
  window.kfTimes = { start: performance.now() };
  Promise.all([fetchPart(parts.data), fetchPart(parts.wasm)]).then(function (got) {
    var data = got[0], wasm = got[1];
    fetched = true;
    window.kfTimes.fetched = performance.now();
    $('status').textContent = words.starting;
    var canvas = $('canvas');
    // The canvas starts at the window's size: the game opens its window as large.
    var ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(window.innerWidth * ratio);
    canvas.height = Math.round(window.innerHeight * ratio);
    window.Module = {
      canvas: canvas,
      arguments: programArguments().concat(['--size', window.innerWidth + 'x' + window.innerHeight]),
      kfWords: words,
      // The data the program's loader would fetch: already here, and of the size it expects.
      getPreloadedPackage: function (name, size) {
        if (data.byteLength !== size) {
          problem(words.badData, name + ': ' + data.byteLength + ' bytes, the program expects ' + size);
          throw new Error('kettlefern: wrong data file');
        }
        return data;
      },
      instantiateWasm: function (imports, done) {
        WebAssembly.instantiate(wasm, imports).then(function (r) { done(r.instance, r.module); },
          function (e) { problem(words.noWasm, String(e)); });
        return {};
      },
      print: function (t) { console.log(t); },
      printErr: function (t) { console.warn(t); errors.push(t); if (errors.length > 20) errors.shift(); },
      setStatus: function () {},
      onAbort: function (what) { problem(words.stopped, errors.concat([String(what)]).join('\n')); },
      onExit: function (code) {
        if (code === 0) problem(words.ended, '');
        else problem(errors.some(function (e) { return /content|scene|build\.json|\.json/i.test(e); })
          ? words.badData : words.stopped, errors.join('\n'));
      },
      preRun: [],
    };
    var tmpl = $('program').content.querySelector('script');
    var s = document.createElement('script');
    s.src = tmpl ? tmpl.getAttribute('src') : 'index.js';
    s.onerror = function () { problem(words.noFiles, s.src + ' did not load'); };
    document.body.appendChild(s);
  }, function (e) {
    problem(words.noFiles, String(e.message || e));
  });
})();
