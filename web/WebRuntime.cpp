// Links the parts of emscripten's runtime that the wasm SDL2 calls (web/library.js).
extern "C" void kf_web_runtime();

namespace {
struct PullRuntime {
  PullRuntime() { kf_web_runtime(); }
} pullRuntime;
}  // namespace
