// The engine's physics path against bare Box2D.
//
// A scene of 300 bodies (boxes and balls falling into a walled tray), each
// with a collider and one trivial behaviour whose physics-step hook reads its
// body's velocity, is run for 600 frames of 1/60 s through Engine::frame.
// Beside it a bare b2World with the same 300 bodies and the same walls is
// stepped as many times (the same number of 0.02 s steps). The engine may
// cost at most 1.3 times the bare world; the program prints
// "engine X ms, bare Y ms, ratio Z" and exits non-zero above that.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

namespace kf {

// The trivial behaviour: reads its velocity every physics step.
class BenchProbe : public Behaviour {
 public:
  static long steps;  // physics-step hooks run, all probes together
  static float sink;
  Rigidbody* rb = nullptr;
  void awake() override { rb = object->get<Rigidbody>(); }
  void fixedUpdate() override {
    ++steps;
    if (rb) sink += rb->velocity().y;
  }
};
long BenchProbe::steps = 0;
float BenchProbe::sink = 0;

KF_REGISTER(BenchProbe) {}

}  // namespace kf

namespace {

constexpr int kBodies = 300;
constexpr int kColumns = 20;
constexpr int kFrames = 600;
constexpr float kSpacing = 0.7f;
constexpr float kFriction = 0.4f;

struct BodySpec {
  float x, y;
  bool box;
};

BodySpec bodySpec(int i) {
  int col = i % kColumns, row = i / kColumns;
  return {(col - (kColumns - 1) * 0.5f) * kSpacing + (row % 2) * 0.1f, 1.0f + row * kSpacing,
          (i % 2) == 0};
}

struct WallSpec {
  float x, y, w, h;
};
const WallSpec kWalls[] = {{0, -0.5f, 16, 1}, {-7.5f, 6, 1, 14}, {7.5f, 6, 1, 14}};

std::string sceneJson() {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < 3; ++i) {
    const WallSpec& w = kWalls[i];
    s += R"({"name": "Wall)" + std::to_string(i) + R"(", "position": [)" + std::to_string(w.x) +
         ", " + std::to_string(w.y) + R"(], "components": [{"type": "BoxCollider", "size": [)" +
         std::to_string(w.w) + ", " + std::to_string(w.h) + "]}]},";
  }
  for (int i = 0; i < kBodies; ++i) {
    BodySpec b = bodySpec(i);
    s += R"({"name": "Body)" + std::to_string(i) + R"(", "position": [)" + std::to_string(b.x) +
         ", " + std::to_string(b.y) + R"(], "components": [{"type": "Rigidbody", "mass": 1}, )";
    s += b.box ? R"({"type": "BoxCollider", "size": [0.5, 0.5]})"
               : R"({"type": "CircleCollider", "radius": 0.25})";
    s += R"(, {"type": "BenchProbe"}]})";
    s += i + 1 < kBodies ? "," : "";
  }
  return s + "]}";
}

// The same world in bare Box2D.
void buildBare(b2World& world) {
  for (const WallSpec& w : kWalls) {
    b2BodyDef d;
    d.position.Set(w.x, w.y);
    b2Body* b = world.CreateBody(&d);
    b2PolygonShape s;
    s.SetAsBox(w.w * 0.5f, w.h * 0.5f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.friction = kFriction;
    b->CreateFixture(&fd);
  }
  for (int i = 0; i < kBodies; ++i) {
    BodySpec body = bodySpec(i);
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.position.Set(body.x, body.y);
    b2Body* b = world.CreateBody(&d);
    b2PolygonShape box;
    box.SetAsBox(0.25f, 0.25f);
    b2CircleShape circle;
    circle.m_radius = 0.25f;
    b2FixtureDef fd;
    fd.shape = body.box ? static_cast<b2Shape*>(&box) : static_cast<b2Shape*>(&circle);
    fd.friction = kFriction;
    fd.density = 1;
    b->CreateFixture(&fd);
    b2MassData md;
    b->GetMassData(&md);
    float k = 1.0f / md.mass;
    md.I *= k;
    md.mass = 1;
    b->SetMassData(&md);
  }
}

double gEngineMs = -1, gBareMs = -1;
long gSteps = -1;

using Clock = std::chrono::steady_clock;

void runEngineOnce(kf::Engine& e, double* ms) {
  e.loadSceneFromJson(sceneJson(), "bench");
  auto t0 = Clock::now();
  for (int f = 0; f < kFrames; ++f) e.frame(1.0f / 60);
  *ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// How many physics steps the engine makes in 600 frames.
long engineSteps() {
  if (gSteps < 0) {
    kf::Engine e;
    kf::BenchProbe::steps = 0;
    double ms;
    runEngineOnce(e, &ms);
    gSteps = kf::BenchProbe::steps / kBodies;
  }
  return gSteps;
}

void BM_EnginePhysics(benchmark::State& state) {
  engineSteps();
  double best = 1e30;
  for (auto _ : state) {
    kf::Engine e;
    double ms;
    runEngineOnce(e, &ms);
    state.SetIterationTime(ms / 1000);
    best = std::min(best, ms);
  }
  gEngineMs = best;
  state.counters["best_ms"] = best;
  state.counters["steps"] = double(gSteps);
}

void BM_BareBox2D(benchmark::State& state) {
  long steps = engineSteps();
  double best = 1e30;
  for (auto _ : state) {
    b2World world(b2Vec2(0, -9.81f));
    buildBare(world);
    auto t0 = Clock::now();
    for (long i = 0; i < steps; ++i) world.Step(0.02f, 8, 3);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(world.GetBodyList()->GetPosition());
    state.SetIterationTime(ms / 1000);
    best = std::min(best, ms);
  }
  gBareMs = best;
  state.counters["best_ms"] = best;
  state.counters["steps"] = double(steps);
}

BENCHMARK(BM_BareBox2D)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePhysics)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gEngineMs < 0 || gBareMs < 0) return 0;  // filtered out
  double ratio = gEngineMs / gBareMs;
  std::printf("engine %.1f ms, bare %.1f ms, ratio %.3f (%ld steps of 0.02 s, %d bodies)\n",
              gEngineMs, gBareMs, ratio, gSteps, kBodies);
  if (ratio > 1.3) {
    std::printf("FAIL: the engine costs more than 1.3 times bare Box2D\n");
    return 1;
  }
  return 0;
}
