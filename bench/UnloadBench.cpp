// Taking a scene apart.
//
// A scene of N objects, each a dynamic body with a box collider and a behaviour that runs a
// routine (and, in the second kind, a ConstantForce), is loaded (parsed, built, woken, its
// bodies made in Box2D and its first frame of one step run), then unloaded by loading an empty
// scene, at 2,500, 5,000, 10,000 and 20,000 objects. The world must be empty afterwards, and
// unloading must stay linear: twice the objects about twice the time (a search through the
// others, as a quadratic unload makes, fails), and a small part of loading them. A scene file may
// start with no more than kMaxDynamicBodies dynamic bodies: the bodies are loaded kinematic and
// made dynamic by code before the first step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

constexpr int kSizes[] = {2500, 5000, 10000, 20000};
constexpr int kColumns = 100;
// Unloading 10,000 against loading them: about 0.05 (0.04 to 0.08 on a loaded machine; 0.09
// before a whole scene's physics went at one go).
constexpr double kLoadLimit = 0.08 * 1.5;
// Twice the objects: 2 when linear, 4 and more when quadratic (4.7 from 10,000 bodies with a
// force each to 20,000, when a force's removal searched the others). Measured 2.1 to 4.0 on a
// loaded machine, while the instructions an unload runs double exactly (2.03 times at each
// step, counted by callgrind): the bigger scene's memory falls out of the shared caches, and a
// busy machine adds most to a few milliseconds. So each doubling is held loosely, and the whole
// span from the smallest to the largest (8 times the bodies: 17 to 21 measured, 64 and more when
// quadratic) is what catches an unload that grows with the square.
constexpr double kDoubleLimit = 6;
constexpr double kSpanLimit = 40;

std::string sceneJson(int objects, bool force) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < objects; ++i) {
    // One unit apart: no two touch, so the world holds bodies and no contacts.
    s += R"({"name": "Body)" + std::to_string(i) + R"(", "position": [)" +
         std::to_string(i % kColumns) + ", " + std::to_string(i / kColumns) +
         R"(], "components": [{"type": "Rigidbody", "bodyType": "kinematic", "gravityScale": 0}, )"
         R"({"type": "BoxCollider", "size": [0.5, 0.5]}, {"type": "BenchRoutine"})";
    if (force) s += R"(, {"type": "ConstantForce", "force": [0, 0.001]})";
    s += "]}";
    s += i + 1 < objects ? "," : "";
  }
  return s + "]}";
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

int objectsLeft(const kf::Engine& e) {
  int n = 0;
  e.forEachRoot([&](kf::Object*) {
    ++n;
    return true;
  });
  return n;
}

// One load and unload; false (with `why`) when the bodies were not made or not all taken out.
bool loadUnload(const std::string& json, int objects, double* load, double* unload,
                std::string* why) {
  kf::Engine e;
  auto t0 = Clock::now();
  e.loadSceneFromJson(json, "bench");
  e.forEachRoot([](kf::Object* o) {
    if (auto* rb = o->get<kf::Rigidbody>()) rb->setType(kf::BodyType::Dynamic);
    return true;
  });
  e.frame(e.time.fixedDelta);  // one step: the bodies are made and their proxies settled
  *load = msSince(t0);
  if (e.physics().world()->GetBodyCount() != objects) {
    *why = "the bodies were not made";
    return false;
  }
  for (b2Body* b = e.physics().world()->GetBodyList(); b; b = b->GetNext())
    if (b->GetType() != b2_dynamicBody) {
      *why = "the bodies were not made dynamic";
      return false;
    }
  t0 = Clock::now();
  e.loadSceneFromJson(R"({"objects": []})", "empty");
  *unload = msSince(t0);
  e.frame(e.time.fixedDelta);  // a step after: nothing left to apply a force to
  if (e.physics().world()->GetBodyCount() != 0 || objectsLeft(e) != 0) {
    *why = "the world is not empty after the unload";
    return false;
  }
  return true;
}

void BM_Unload(benchmark::State& state) {
  const bool force = state.range(0) != 0;
  const char* kind = force ? " with a ConstantForce each" : "";
  constexpr int kCount = int(std::size(kSizes));
  std::string json[kCount];
  for (int s = 0; s < kCount; ++s) json[s] = sceneJson(kSizes[s], force);
  std::vector<double> load[kCount], unload[kCount], againstLoad;
  for (auto _ : state) {
    for (int p = 0; p < kfbench::pairs(); ++p) {
      double l[kCount], u[kCount];
      for (int s = 0; s < kCount; ++s) {
        std::string why;
        if (!loadUnload(json[s], kSizes[s], &l[s], &u[s], &why))
          return state.SkipWithError(why.c_str());
        load[s].push_back(l[s]);
        unload[s].push_back(u[s]);
      }
      againstLoad.push_back(u[2] / l[2]);
    }
    state.SetIterationTime(kfbench::median(unload[kCount - 1]) / 1000);
  }
  kfbench::Ratio r;
  r.name = std::string("unloading 10,000 bodies") + kind;
  r.ms = kfbench::median(unload[2]);
  r.yardstickMs = kfbench::median(load[2]);
  r.ratio = kfbench::median(againstLoad);
  r.limit = kLoadLimit;
  r.yardstick = "loading them";
  kfbench::reportRatio(r);
  for (int s = 1; s < kCount; ++s) {
    char name[96];
    std::snprintf(name, sizeof name, "unloading %d bodies%s, against %d", kSizes[s], kind,
                  kSizes[s - 1]);
    r.name = name;
    // The fastest of each size: a busy machine only ever adds time, and a unload of a few
    // milliseconds is what it adds most to.
    r.ms = *std::min_element(unload[s].begin(), unload[s].end());
    r.yardstickMs = *std::min_element(unload[s - 1].begin(), unload[s - 1].end());
    r.ratio = r.ms / r.yardstickMs;
    r.limit = kDoubleLimit;
    r.yardstick = "half as many";
    kfbench::reportRatio(r);
  }
  char name[96];
  std::snprintf(name, sizeof name, "unloading %d bodies%s, against %d", kSizes[kCount - 1], kind,
                kSizes[0]);
  r.name = name;
  r.ms = *std::min_element(unload[kCount - 1].begin(), unload[kCount - 1].end());
  r.yardstickMs = *std::min_element(unload[0].begin(), unload[0].end());
  r.ratio = r.ms / r.yardstickMs;
  r.limit = kSpanLimit;
  r.yardstick = "an eighth as many";
  kfbench::reportRatio(r);
  state.counters["unload_20k_ms"] = kfbench::median(unload[kCount - 1]);
  state.counters["unload_10k_ms"] = kfbench::median(unload[2]);
}

BENCHMARK(BM_Unload)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
