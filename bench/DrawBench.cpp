// Headless drawing of a busy scene at 1280 x 720: 200 sprites (some turned,
// flipped, tinted or tiled), 30 world texts and a canvas of 20 images. The
// software renderer behind screenshots and play scripts must keep well above
// 240 frames a second so that scripted runs stay quick.
//
// And the story's busiest screen at 1920 x 1080, drawn by the banded blitter and by SDL's
// own software renderer, which is what a window without a GPU would use
// otherwise, each on one core; the blitter on its threads against itself on one; and on one
// core against one thread writing the frame from memory. They are timed in turns in one run, so
// their ratios hold on a loaded machine too (BenchMain.cpp fails a ratio above its limit).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SoftBlit.h"
#include "engine/runtime/Engine.h"

namespace {

// "S12": appended, not "S" + std::string, on which GCC 12 at -O3 warns falsely (-Wrestrict).
std::string numbered(const char* prefix, int i) {
  return std::string(prefix).append(std::to_string(i));
}

namespace fs = std::filesystem;

// The bench brings its own pictures, so it runs whatever the game's art is.
std::string writeContent() {
  fs::path dir = fs::temp_directory_path() / "kf-drawbench";
  fs::create_directories(dir / "art");
  const char* pictures[][2] = {
      {"leaf.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><path d="M32 4 C60 20 56 52 32 60 C8 52 4 20 32 4 Z" fill="#3c9a4a"/><path d="M32 8 L32 58" stroke="#1f5a29" stroke-width="3"/></svg>)"},
      {"stone.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="48"><ellipse cx="40" cy="26" rx="38" ry="20" fill="#8a8d93"/><ellipse cx="30" cy="18" rx="12" ry="6" fill="#b5b8bd"/></svg>)"},
      {"brick.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"><rect width="64" height="32" fill="#a0522d"/><rect x="2" y="2" width="28" height="12" fill="#b8683f"/><rect x="34" y="2" width="28" height="12" fill="#b8683f"/><rect x="18" y="18" width="28" height="12" fill="#b8683f"/></svg>)"},
      {"button.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect x="2" y="2" width="96" height="96" rx="20" fill="#f0f0f0" stroke="#333" stroke-width="4"/></svg>)"},
  };
  for (auto& p : pictures) std::ofstream(dir / "art" / p[0]) << p[1];
  return dir.string();
}

nlohmann::json busyScene() {
  using nlohmann::json;
  const char* pics[] = {"art/leaf.svg", "art/stone.svg", "art/brick.svg"};
  json objects = json::array();
  objects.push_back(
      {{"name", "Camera"}, {"components", {{{"type", "Camera"}, {"orthographicSize", 5.25}}}}});
  for (int i = 0; i < 200; ++i) {
    float x = -9 + (i * 37 % 180) / 10.0f, y = -5 + (i * 53 % 100) / 10.0f;
    json sr = {{"type", "SpriteRenderer"},
               {"sprite", pics[i % 3]},
               {"size", {0.6 + (i % 5) * 0.25, 0.6 + (i % 4) * 0.2}},
               {"sortingOrder", i % 7},
               {"flipX", i % 4 == 1},
               {"color", {1, 1 - (i % 3) * 0.2, 1, 1 - (i % 5) * 0.1}}};
    if (i % 20 == 0) {
      sr["size"] = {4, 0.5};
      sr["tiling"] = {8, 1};
    }
    objects.push_back({{"name", numbered("S", i)},
                       {"position", {x, y}},
                       {"rotation", i % 3 == 2 ? (i * 17) % 360 : 0},
                       {"components", {sr}}});
  }
  for (int i = 0; i < 30; ++i) {
    objects.push_back({{"name", numbered("T", i)},
                       {"position", {-7 + (i % 5) * 3.5, -4 + (i / 5) * 1.6}},
                       {"components",
                        {{{"type", "TextMesh"},
                          {"text", numbered(i % 2 ? "Кнопка номер " : "Caption ", i)},
                          {"fontSize", 40},
                          {"characterSize", 0.1 + (i % 3) * 0.05}}}}});
  }
  json canvasChildren = json::array();
  for (int i = 0; i < 20; ++i) {
    json img = {{"type", "UiImage"}, {"color", {1, 1, 1, 0.9}}};
    if (i % 4 != 3) img["sprite"] = i % 2 ? "art/button.svg" : "art/leaf.svg";
    img["sliced"] = i % 4 == 1;
    canvasChildren.push_back(
        {{"name", numbered("I", i)},
         {"position", {-850 + (i % 10) * 190, i < 10 ? -420 : 420}},
         {"components",
          {{{"type", "RectTransform"}, {"size", {160, i % 4 == 1 ? 90 : 160}}}, img}}});
  }
  objects.push_back({{"name", "Canvas"},
                     {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
                     {"children", canvasChildren}});
  return {{"objects", objects}};
}

void BM_HeadlessDrawBusyScene(benchmark::State& state) {
  kf::SdlOptions o;
  o.headless = true;
  o.width = 1280;
  o.height = 720;
  o.contentDir = writeContent();
  kf::SdlPlatform platform(o);
  kf::Engine engine(&platform);
  if (!engine.loadSceneFromJson(busyScene().dump(), "busy")) {
    state.SkipWithError("the busy scene does not load");
    return;
  }
  kf::DrawList list = engine.drawList();
  platform.renderOffscreen(list);  // rasterise every picture and text once
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(platform.renderOffscreen(list));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double fps = seconds > 0 ? double(state.iterations()) / seconds : 0;
  state.SetLabel(fps >= 240 ? "above the 240 fps it needs" : "SLOW: below the 240 fps it needs");
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["items"] = double(list.world.size() + list.ui.size());
}
BENCHMARK(BM_HeadlessDrawBusyScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// The draw list alone of the same scene, as every frame makes it: the tree walked, each
// drawable's item placed, the world's sorted and the interface's merged.
void BM_DrawListBusyScene(benchmark::State& state) {
  kf::Engine engine;
  if (!engine.loadSceneFromJson(busyScene().dump(), "busy")) {
    state.SkipWithError("the busy scene does not load");
    return;
  }
  engine.frame(1.0f / 60);
  size_t items = 0;
  for (auto _ : state) {
    kf::DrawList list = engine.drawList();
    items = list.world.size() + list.ui.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["items"] = double(items);
}
BENCHMARK(BM_DrawListBusyScene)->Unit(benchmark::kMicrosecond);

// The blitter's figures, each a ratio of medians in one run, with their limits: half as much
// again as measured on this project's machines. On one core each the blitter draws the story's
// screen about 10 times faster than SDL's software renderer (its time over SDL's about 0.1;
// held at 0.135, as before); on four threads it takes about 0.4 of its one-core time (0.6 on a
// loaded machine); on one core it takes about 3 times the floor of writing the frame at all
// (2.6 to 3.5 on a loaded machine; the aim is at most 4).
constexpr double kBehindLimit = 0.135 * 1.5;
constexpr double kSpreadLimit = 0.6 * 1.5;
constexpr double kFloorLimit = 3.0 * 1.5;

// The chapter whose screen has the most copies at 1080p (about 210: the
// house, a tiled wall behind it, the sky, the pad).
constexpr int kChapter = 25;

// The story's busiest screen at 1080p, half a second after the chapter
// opens, with the platform that draws it and SDL's software renderer beside it.
struct StoryScreen {
  kf::SdlPlatform platform;
  kf::Engine engine;
  kf::DrawList list;
  SDL_Surface* theirs = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<kf::SdlRenderer> window;
  std::string error;

  static kf::SdlOptions options() {
    kf::SdlOptions o;
    o.headless = true;
    o.width = 1920;
    o.height = 1080;
    o.contentDir = KF_CONTENT_DIR;
    return o;
  }
  StoryScreen() : platform(options()), engine(&platform) {
    auto data = fs::temp_directory_path() / numbered("kf-drawbench-data-", int(::getpid()));
    fs::create_directories(data);
    engine.prefs = kf::Prefs(data.string());
    engine.headless = true;
    platform.attach(engine);
    resetGameState();
    MyConst::lang = 0;
    engine.loadBuildList(KF_CONTENT_DIR);
    engine.prefs.setInt("progress", kChapter);
    if (!engine.loadSceneNow(1)) {
      error = "the story does not load";
      return;
    }
    for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60);
    list = engine.drawList();
    fs::remove_all(data);
    theirs = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = theirs ? SDL_CreateSoftwareRenderer(theirs) : nullptr;
    if (!sdl) {
      error = "no SDL software renderer";
      return;
    }
    window = std::make_unique<kf::SdlRenderer>(sdl, kf::findFonts(), KF_CONTENT_DIR);
    // Every picture and text rasterised once, by both.
    platform.renderOffscreen(list);
    drawSdl();
  }
  ~StoryScreen() {
    window.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (theirs) SDL_FreeSurface(theirs);
  }
  void drawBlitter() { benchmark::DoNotOptimize(platform.renderOffscreen(list)); }
  void drawSdl() {
    window->draw(list);
    SDL_RenderFlush(sdl);
    window->endFrame();
  }
};

void BM_StoryScreenBlitter(benchmark::State& state) {
  StoryScreen s;  // one engine at a time: the game's objects reach the current one
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  for (auto _ : state) s.drawBlitter();
  state.counters["items"] = double(s.list.world.size() + s.list.ui.size());
}
BENCHMARK(BM_StoryScreenBlitter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoryScreenSdlSoftware(benchmark::State& state) {
  StoryScreen s;  // one engine at a time: the game's objects reach the current one
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  for (auto _ : state) s.drawSdl();
}
BENCHMARK(BM_StoryScreenSdlSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both ways in turns, a few frames each, timed as medians, each side on one core: the blitter
// drawing on this thread alone against SDL's one thread; then the blitter on its own threads
// against itself on one; and the blitter on one core against the floor of any drawing, one
// thread writing every pixel of a 1080p frame from memory (a copy of a picture of the same size).
void BM_StoryScreenBlitterLead(benchmark::State& state) {
  StoryScreen s;  // one engine at a time: the game's objects reach the current one
  if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!from || !to) return state.SkipWithError("no surfaces");
  SDL_FillRect(from, nullptr, 0xFF336699);
  std::vector<double> one, many, theirs, floor, lead, spread, overFloor;
  for (auto _ : state) {
    for (int p = 0; p < kfbench::pairs() * 3; ++p) {
      kf::setDrawThreads(1);
      auto t0 = Clock::now();
      s.drawBlitter();
      auto t1 = Clock::now();
      kf::setDrawThreads(0);
      s.drawBlitter();
      auto t2 = Clock::now();
      s.drawSdl();
      auto t3 = Clock::now();
      std::memcpy(to->pixels, from->pixels, size_t(from->pitch) * size_t(from->h));
      benchmark::DoNotOptimize(to->pixels);
      auto t4 = Clock::now();
      one.push_back(ms(t0, t1));
      many.push_back(ms(t1, t2));
      theirs.push_back(ms(t2, t3));
      floor.push_back(ms(t3, t4));
      lead.push_back(ms(t2, t3) / ms(t0, t1));
      spread.push_back(ms(t1, t2) / ms(t0, t1));
      overFloor.push_back(ms(t0, t1) / ms(t3, t4));
    }
    state.SetIterationTime(kfbench::median(one) / 1000);
  }
  kf::setDrawThreads(0);
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  auto report = kfbench::reportMedians;
  // SDL's time over the blitter's: a lead, so the figure held is its inverse.
  std::vector<double> behind;
  for (double l : lead) behind.push_back(1 / l);
  state.counters["lead"] = 1 / report("story screen 1920x1080, blitter on one core", one, theirs,
                                      behind, kBehindLimit, "SDL's software renderer on one core");
  state.counters["threads"] = report("story screen 1920x1080, blitter on its threads", many, one,
                                     spread, kSpreadLimit, "the blitter on one core");
  state.counters["floor"] =
      report("story screen 1920x1080, blitter on one core against the write floor", one, floor,
             overFloor, kFloorLimit, "one thread writing a 1080p frame from memory");
}
BENCHMARK(BM_StoryScreenBlitterLead)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
