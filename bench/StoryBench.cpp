// The story scene's frame against its own physics.
//
// The game's real story scene (content/scenes/story.json with every room it
// includes) is loaded through the engine as the game loads it, opened at the
// first chapter with every room's floor laid out, and left to stand; a frame is Engine::frame plus
// its draw list. Beside it the same bodies, copied as they are into a bare b2World, are stepped as
// many times as the engine stepped. The ratio says how much the whole frame costs beyond Box2D's
// own step; the limit holds it well above today's figure, so only a real regression fails (a cost
// grown by half, on a noisy machine).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/Ratio.h"
#include "core/GameState.h"
#include "core/mainScr.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "story/roomScr.h"

namespace {

constexpr int kWarmup = 120;
constexpr double kLimit = 60;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Every body of `from` as it stands now (pose, velocity, settings, shapes,
// mass), in a world of its own with no listener.
std::unique_ptr<b2World> copyWorld(b2World& from) {
  auto w = std::make_unique<b2World>(from.GetGravity());
  for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef d;
    d.type = b->GetType();
    d.position = b->GetPosition();
    d.angle = b->GetAngle();
    d.linearVelocity = b->GetLinearVelocity();
    d.angularVelocity = b->GetAngularVelocity();
    d.linearDamping = b->GetLinearDamping();
    d.angularDamping = b->GetAngularDamping();
    d.allowSleep = b->IsSleepingAllowed();
    d.awake = b->IsAwake();
    d.fixedRotation = b->IsFixedRotation();
    d.bullet = b->IsBullet();
    d.enabled = b->IsEnabled();
    d.gravityScale = b->GetGravityScale();
    b2Body* c = w->CreateBody(&d);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.density = f->GetDensity();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      c->CreateFixture(&fd);
    }
    if (d.type == b2_dynamicBody) {
      b2MassData md;
      b->GetMassData(&md);
      c->SetMassData(&md);
    }
  }
  return w;
}

void BM_StoryFrameVsBox2D(benchmark::State& state) {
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
  const int frames = kfbench::brief() ? 120 : 600;
  // A 60th of a second a frame, 0.02 s a step: five steps every six frames.
  const int steps = frames * 5 / 6;
  std::vector<double> engine, bare, ratio;
  size_t items = 0;
  int bodies = 0;
  for (auto _ : state) {
    for (int p = 0; p < kfbench::pairs(); ++p) {
      std::unique_ptr<b2World> w = copyWorld(*e.physics().world());
      bodies = w->GetBodyCount();
      auto t0 = Clock::now();
      for (int i = 0; i < frames; ++i) {
        e.frame(1.0f / 60);
        kf::DrawList list = e.drawList();
        items = list.world.size() + list.ui.size();
        benchmark::DoNotOptimize(list);
      }
      double a = msSince(t0) / frames;
      t0 = Clock::now();
      for (int i = 0; i < steps; ++i) w->Step(0.02f, 8, 3);
      double b = msSince(t0) / frames;
      benchmark::DoNotOptimize(w->GetBodyList());
      engine.push_back(a);
      bare.push_back(b);
      ratio.push_back(a / b);
    }
    state.SetIterationTime(kfbench::median(engine) / 1000);
  }
  kfbench::Ratio r;
  r.name = "story frame (" + std::to_string(bodies) + " bodies, " + std::to_string(items) +
           " items drawn), per frame";
  r.ms = kfbench::median(engine);
  r.yardstickMs = kfbench::median(bare);
  r.ratio = kfbench::median(ratio);
  r.limit = kLimit;
  r.yardstick = "bare Box2D";
  kfbench::reportRatio(r);
  state.counters["bare_us"] = r.yardstickMs * 1000;
  state.counters["ratio"] = r.ratio;
  state.counters["items"] = double(items);
}

BENCHMARK(BM_StoryFrameVsBox2D)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
