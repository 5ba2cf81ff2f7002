// The page's own JavaScript library (emcc --js-library): pulls in what the wasm SDL2 calls
// from emscripten's runtime (its own port would have asked for these).
mergeInto(LibraryManager.library, {
  kf_web_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  kf_web_runtime: function () {},
});
