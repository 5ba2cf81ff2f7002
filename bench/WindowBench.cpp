// The window's frame against a bare window's present, on the story's busiest screen at
// 1920 x 1080 drawn by the blitter into the window's surface.
//
// The yardstick is what any SDL program showing a full-screen picture spends: a window of the
// same size and hints whose software renderer copies one full-screen texture and presents it.
// Beside it, in turns, the game's own frames (Engine::frame, the draw list, present) of the
// screen standing still, of the hero walking on it, and of the camera scrolling; all figures are
// CPU time (every thread of the process) per frame, as medians of paired runs. A still screen
// must cost about one bare present, a walking hero little more (only what changed is drawn),
// and scrolling (everything changes) no more than drawing the whole picture every frame did.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/runtime/Engine.h"

namespace {

namespace fs = std::filesystem;

constexpr int kChapter = 25;
constexpr int kW = 1920, kH = 1080;
// The goals are 1.5 (still) and 2 (walking) times the bare present, and scrolling no dearer than
// a whole redraw; the limits are half as much again, for a noisy machine.
constexpr double kStillLimit = 1.5 * 1.5, kWalkLimit = 2 * 1.5, kScrollLimit = 1.5;

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A window that shows one full-screen picture a frame, as a bare SDL program would.
struct BareWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  BareWindow() {
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    picture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, kW, kH)
                       : nullptr;
    if (picture) {
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x)
            static_cast<Uint32*>(pixels)[y * pitch / 4 + x] = 0xFF000000u | Uint32(x * y);
        SDL_UnlockTexture(picture);
      }
    }
  }
  ~BareWindow() {
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  void present() {
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
};

// For as long as it lives, SDL's drivers where the machine has none to give: with no display
// the dummy video driver still gives windows their surfaces; no sound. What it set it takes back,
// so that the benchmarks after it (start-up's children above all) see the machine as it is.
class Drivers {
 public:
  Drivers() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) set("SDL_VIDEODRIVER");
    set("SDL_AUDIODRIVER");
  }
  ~Drivers() {
    for (const char* name : set_) unsetenv(name);
  }
  Drivers(const Drivers&) = delete;
  Drivers& operator=(const Drivers&) = delete;

 private:
  void set(const char* name) {
    if (std::getenv(name)) return;
    setenv(name, "dummy", 1);
    set_.push_back(name);
  }
  std::vector<const char*> set_;
};

kf::SdlOptions windowOptions() {
  kf::SdlOptions o;
  o.width = kW;
  o.height = kH;
  o.fixedSize = true;
  o.draw = kf::WindowDraw::Blitter;
  o.contentDir = KF_CONTENT_DIR;
  return o;
}

struct StoryWindow {
  kf::SdlPlatform platform;
  kf::Engine engine;
  kf::Object* hero = nullptr;
  kf::Object* camera = nullptr;
  fs::path data;
  std::string error;
  StoryWindow() : platform(windowOptions()), engine(&platform) {
    data = fs::temp_directory_path() / ("kf-windowbench-data-" + std::to_string(::getpid()));
    fs::create_directories(data);
    engine.prefs = kf::Prefs(data.string());
    platform.attach(engine);
    resetGameState();
    MyConst::lang = 0;
    engine.loadBuildList(KF_CONTENT_DIR);
    engine.prefs.setInt("progress", kChapter);
    if (!engine.loadSceneNow(1)) {
      error = "the story does not load";
      return;
    }
    engine.targetFrameRate = 1000;  // the frames are timed in CPU, not kept to 60 a second
    platform.finishWindow();
    if (!platform.blitsWindow()) error = "the window is not drawn by the blitter";
    for (int i = 0; i < 150; ++i) frame();  // the chapter opens and settles
    hero = engine.find("Player");
    camera = engine.mainCamera() ? engine.mainCamera()->object : nullptr;
    if (!hero || !camera) error = "no hero or camera";
  }
  ~StoryWindow() { fs::remove_all(data); }
  void frame() {
    engine.frame(1.0f / 60);
    platform.present(engine.drawList());
  }
};

void BM_WindowFrameVsBarePresent(benchmark::State& state) {
  Drivers drivers;
  StoryWindow s;
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  BareWindow bare;
  if (!bare.picture) return state.SkipWithError("no bare window");
  // A plain blitter drawing every frame whole, as the window did before.
  SDL_Surface* wholeTarget =
      SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  kf::SdlRenderer whole(wholeTarget, kf::findFonts(), KF_CONTENT_DIR);
  const int frames = kfbench::brief() ? 30 : 60;
  std::vector<double> still, walk, scroll, anchor, redraw;
  std::vector<double> stillR, walkR, scrollR;
  kf::Vec3 heroAt = s.hero->position(), camAt = s.camera->position();
  for (auto _ : state) {
    for (int p = 0; p < kfbench::pairs(); ++p) {
      double t = cpuMs();
      for (int i = 0; i < frames; ++i) bare.present();
      double a = (cpuMs() - t) / frames;
      t = cpuMs();
      for (int i = 0; i < frames; ++i) s.frame();
      double st = (cpuMs() - t) / frames;
      t = cpuMs();
      for (int i = 0; i < frames; ++i) {
        // A step of a few pixels a frame, to and fro.
        float dx = 0.04f * float(i % 40 < 20 ? i % 20 : 20 - i % 20);
        s.hero->setPosition(heroAt.x + dx, heroAt.y);
        s.frame();
      }
      double wk = (cpuMs() - t) / frames;
      s.hero->setPosition(heroAt.x, heroAt.y);
      t = cpuMs();
      for (int i = 0; i < frames; ++i) {
        s.camera->setPosition(camAt.x + 0.02f * float(i % 30), camAt.y);
        s.frame();
      }
      double sc = (cpuMs() - t) / frames;
      t = cpuMs();
      for (int i = 0; i < frames; ++i) {
        s.camera->setPosition(camAt.x + 0.02f * float(i % 30), camAt.y);
        s.engine.frame(1.0f / 60);
        whole.draw(s.engine.drawList());
        whole.endFrame();
        bare.present();
      }
      double wh = (cpuMs() - t) / frames;
      s.camera->setPosition(camAt.x, camAt.y);
      s.frame();
      anchor.push_back(a);
      still.push_back(st);
      walk.push_back(wk);
      scroll.push_back(sc);
      redraw.push_back(wh);
      stillR.push_back(st / a);
      walkR.push_back(wk / a);
      scrollR.push_back(sc / wh);
    }
    state.SetIterationTime(kfbench::median(still) / 1000);
  }
  SDL_FreeSurface(wholeTarget);
  auto report = kfbench::reportMedians;
  state.counters["still"] = report("window 1920x1080, still story screen, CPU per frame", still,
                                   anchor, stillR, kStillLimit, "a bare window's present");
  state.counters["walk"] = report("window 1920x1080, the hero walking, CPU per frame", walk, anchor,
                                  walkR, kWalkLimit, "a bare window's present");
  state.counters["scroll"] =
      report("window 1920x1080, scrolling, CPU per frame", scroll, redraw, scrollR, kScrollLimit,
             "the frame drawn whole and a bare present");
}
BENCHMARK(BM_WindowFrameVsBarePresent)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
