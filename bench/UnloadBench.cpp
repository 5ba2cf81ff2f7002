// Unloading a big scene against loading it.
//
// A scene of 10,000 objects, each a dynamic body with a box collider and a
// behaviour that runs a routine, is loaded (parsed, built, woken, its bodies
// made in Box2D and its first frame of one step run), then unloaded by loading
// an empty scene. Taking the scene apart must stay a small part of building it: every
// removal is a constant-time step, never a search through the others.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <string>

#include "bench/Ratio.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

namespace kf {

// Keeps a routine running for as long as it lives.
class BenchRoutine : public Behaviour {
 public:
  void start() override {
    startRoutine([] { return true; });
  }
};

KF_REGISTER(BenchRoutine) {}

}  // namespace kf

namespace {

constexpr int kObjects = 10000;
constexpr int kColumns = 100;
constexpr double kLimit = 0.2;

std::string sceneJson() {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < kObjects; ++i) {
    // One unit apart: no two touch, so the world holds bodies and no contacts.
    s += R"({"name": "Body)" + std::to_string(i) + R"(", "position": [)" +
         std::to_string(i % kColumns) + ", " + std::to_string(i / kColumns) +
         R"(], "components": [{"type": "Rigidbody", "gravityScale": 0}, )"
         R"({"type": "BoxCollider", "size": [0.5, 0.5]}, {"type": "BenchRoutine"}]})";
    s += i + 1 < kObjects ? "," : "";
  }
  return s + "]}";
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_UnloadVsLoad(benchmark::State& state) {
  const std::string json = sceneJson();
  std::vector<double> load, unload, ratio;
  for (auto _ : state) {
    for (int p = 0; p < kfbench::pairs(); ++p) {
      kf::Engine e;
      auto t0 = Clock::now();
      e.loadSceneFromJson(json, "bench");
      e.frame(e.time.fixedDelta);  // one step: the bodies are made and their proxies settled
      double b = msSince(t0);
      if (e.physics().world()->GetBodyCount() != kObjects) {
        state.SkipWithError("the bodies were not made");
        return;
      }
      t0 = Clock::now();
      e.loadSceneFromJson(R"({"objects": []})", "empty");
      double a = msSince(t0);
      load.push_back(b);
      unload.push_back(a);
      ratio.push_back(a / b);
    }
    state.SetIterationTime(kfbench::median(unload) / 1000);
  }
  kfbench::Ratio r;
  r.name = "unloading 10,000 bodies";
  r.ms = kfbench::median(unload);
  r.yardstickMs = kfbench::median(load);
  r.ratio = kfbench::median(ratio);
  r.limit = kLimit;
  r.yardstick = "loading them";
  kfbench::reportRatio(r);
  state.counters["load_ms"] = r.yardstickMs;
  state.counters["ratio"] = r.ratio;
}

BENCHMARK(BM_UnloadVsLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
