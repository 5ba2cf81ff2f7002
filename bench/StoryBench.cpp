// The story scene's frame against its own physics.
//
// The game's real story scene (content/scenes/story.json with every room it includes) is loaded
// through the engine as the game loads it, opened at the first chapter with every room's floor
// laid out, and left to stand with no body let sleep; a frame is Engine::frame plus its draw
// list. The yardstick is the frame's own physics step, timed inside the engine on the same
// bodies (the bodies synced, the forces, Box2D's step, the poses written back and the contacts
// read: all but the game's contact hooks); the rest of the frame (behaviours, hooks, animation, the
// draw list) is named beside it. The ratio says how much the whole frame costs against that
// step; the limit holds it at half as much again as today's figure.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/Ratio.h"
#include "boot/mainScr.h"
#include "core/GameState.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "story/roomScr.h"

namespace {

constexpr int kWarmup = 120;
// About 4.5 today (the physics step some 7 us, the rest of the frame some 25 us).
constexpr double kLimit = 4.5 * 1.5;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_StoryFrameVsItsPhysics(benchmark::State& state) {
  kf::Engine e;
  e.loadBuildList(KF_CONTENT_DIR);
  resetGameState();
  mainScr::boot();
  if (!e.loadSceneNow(1)) {
    state.SkipWithError("the story scene did not load");
    return;
  }
  // The game's first chapter, then every room that exists laid out beside it (each floor group
  // on, as later chapters turn them on).
  e.frame(1.0f / 60);
  if (!roomScr::instance) {
    state.SkipWithError("the story has no director");
    return;
  }
  for (kf::Object* f : roomScr::instance->floors)
    if (kf::alive(f)) f->setActive(true);
  for (int i = 0; i < kWarmup; ++i) {
    e.frame(1.0f / 60);
    benchmark::DoNotOptimize(e.drawList());
  }
  // Every body kept awake, as in play when things move: the step then does its whole work on
  // them, and the frame is held against a step worth the name.
  e.physics().world()->SetAllowSleeping(false);
  const int frames = kfbench::brief() ? 120 : 600;
  std::vector<double> engine, physics, rest, ratio;
  size_t items = 0;
  int bodies = 0, awake = 0;
  for (auto _ : state) {
    for (int p = 0; p < kfbench::pairs(); ++p) {
      b2World* w = e.physics().world();
      bodies = w->GetBodyCount();
      awake = 0;
      for (b2Body* b = w->GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() ? 1 : 0;
      const double stepsBefore = e.physics().stepMilliseconds();
      auto t0 = Clock::now();
      for (int i = 0; i < frames; ++i) {
        e.frame(1.0f / 60);
        kf::DrawList list = e.drawList();
        items = list.world.size() + list.ui.size();
        benchmark::DoNotOptimize(list);
      }
      double a = msSince(t0) / frames;
      double b = (e.physics().stepMilliseconds() - stepsBefore) / frames;
      engine.push_back(a);
      physics.push_back(b);
      rest.push_back(a - b);
      ratio.push_back(b > 0 ? a / b : 0);
    }
    state.SetIterationTime(kfbench::median(engine) / 1000);
  }
  kfbench::Ratio r;
  r.name = "story frame (" + std::to_string(bodies) + " bodies, " + std::to_string(awake) +
           " awake, " + std::to_string(items) + " items drawn), per frame";
  r.ms = kfbench::median(engine);
  r.yardstickMs = kfbench::median(physics);
  r.ratio = kfbench::median(ratio);
  r.limit = kLimit;
  r.yardstick = "its own physics step";
  kfbench::reportRatio(r);
  std::printf("story frame: physics step %.1f us, the rest of the frame %.1f us\n",
              r.yardstickMs * 1000, kfbench::median(rest) * 1000);
  state.counters["physics_us"] = r.yardstickMs * 1000;
  state.counters["rest_us"] = kfbench::median(rest) * 1000;
  state.counters["ratio"] = r.ratio;
  state.counters["items"] = double(items);
}

BENCHMARK(BM_StoryFrameVsItsPhysics)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
