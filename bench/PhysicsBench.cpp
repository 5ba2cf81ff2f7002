// The engine's physics path against bare Box2D, at 100, 300, 1,000 and 3,000
// bodies.
//
// A scene of boxes and balls falling into a walled tray, each body with a
// collider and one trivial behaviour whose physics-step hook reads its body's
// velocity, is run frame by frame (1/60 s) through Engine::frame. Beside it a
// bare b2World with the same bodies and the same walls is stepped as many
// times (the same number of 0.02 s steps). Runs go in pairs, engine then bare,
// and the ratio is the median of the pairs' ratios: the engine should cost
// about what Box2D costs (1.05 times at most on a quiet machine); the program
// fails above 1.5 times.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "bench/Ratio.h"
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

constexpr float kSpacing = 0.7f;
constexpr float kFriction = 0.4f;
constexpr double kLimit = 1.5;

// One size of the pile: a tray wide enough that the pile stays low, and
// fewer frames for the bigger piles (they still fall and settle in them).
struct Pile {
  int bodies, columns, frames;
  explicit Pile(int n)
      : bodies(n),
        columns(std::max(20, int(std::sqrt(2.0 * n)))),
        frames(n <= 300    ? 600
               : n <= 1000 ? 300
                           : 150) {}
  float halfWidth() const { return columns * kSpacing * 0.5f + 0.5f; }
};

struct BodySpec {
  float x, y;
  bool box;
};

BodySpec bodySpec(const Pile& p, int i) {
  int col = i % p.columns, row = i / p.columns;
  return {(col - (p.columns - 1) * 0.5f) * kSpacing + (row % 2) * 0.1f, 1.0f + row * kSpacing,
          (i % 2) == 0};
}

struct WallSpec {
  float x, y, w, h;
};
std::vector<WallSpec> walls(const Pile& p) {
  float hw = p.halfWidth();
  return {{0, -0.5f, 2 * hw + 2, 1}, {-hw - 0.5f, 6, 1, 14}, {hw + 0.5f, 6, 1, 14}};
}

std::string sceneJson(const Pile& p) {
  std::string s = R"({"objects": [)";
  std::vector<WallSpec> ws = walls(p);
  for (size_t i = 0; i < ws.size(); ++i) {
    const WallSpec& w = ws[i];
    s += R"({"name": "Wall)" + std::to_string(i) + R"(", "position": [)" + std::to_string(w.x) +
         ", " + std::to_string(w.y) + R"(], "components": [{"type": "BoxCollider", "size": [)" +
         std::to_string(w.w) + ", " + std::to_string(w.h) + "]}]},";
  }
  for (int i = 0; i < p.bodies; ++i) {
    BodySpec b = bodySpec(p, i);
    s += R"({"name": "Body)" + std::to_string(i) + R"(", "position": [)" + std::to_string(b.x) +
         ", " + std::to_string(b.y) + R"(], "components": [{"type": "Rigidbody", "mass": 1}, )";
    s += b.box ? R"({"type": "BoxCollider", "size": [0.5, 0.5]})"
               : R"({"type": "CircleCollider", "radius": 0.25})";
    s += R"(, {"type": "BenchProbe"}]})";
    s += i + 1 < p.bodies ? "," : "";
  }
  return s + "]}";
}

// The same world in bare Box2D.
void buildBare(const Pile& p, b2World& world) {
  for (const WallSpec& w : walls(p)) {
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
  for (int i = 0; i < p.bodies; ++i) {
    BodySpec body = bodySpec(p, i);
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

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The engine's frames, timed; the number of physics steps they made.
double runEngine(const Pile& p, const std::string& json, long* steps) {
  kf::Engine e;
  e.loadSceneFromJson(json, "bench");
  kf::BenchProbe::steps = 0;
  auto t0 = Clock::now();
  for (int f = 0; f < p.frames; ++f) e.frame(1.0f / 60);
  double ms = msSince(t0);
  *steps = kf::BenchProbe::steps / p.bodies;
  return ms;
}

double runBare(const Pile& p, long steps) {
  b2World world(b2Vec2(0, -9.81f));
  buildBare(p, world);
  auto t0 = Clock::now();
  for (long i = 0; i < steps; ++i) world.Step(0.02f, 8, 3);
  double ms = msSince(t0);
  benchmark::DoNotOptimize(world.GetBodyList()->GetPosition());
  return ms;
}

void BM_PhysicsVsBox2D(benchmark::State& state) {
  Pile p(int(state.range(0)));
  std::string json = sceneJson(p);
  std::vector<double> engine, bare, ratio;
  long steps = 0;
  for (auto _ : state) {
    for (int i = 0; i < kfbench::pairs(); ++i) {
      double a = runEngine(p, json, &steps);
      double b = runBare(p, steps);
      engine.push_back(a);
      bare.push_back(b);
      ratio.push_back(a / b);
    }
    state.SetIterationTime(kfbench::median(engine) / 1000);
  }
  kfbench::Ratio r;
  r.name = "physics " + std::to_string(p.bodies) + " bodies, " + std::to_string(steps) + " steps";
  r.ms = kfbench::median(engine);
  r.yardstickMs = kfbench::median(bare);
  r.ratio = kfbench::median(ratio);
  r.limit = kLimit;
  r.yardstick = "bare Box2D";
  kfbench::reportRatio(r);
  state.counters["bare_ms"] = r.yardstickMs;
  state.counters["ratio"] = r.ratio;
  state.counters["steps"] = double(steps);
}

BENCHMARK(BM_PhysicsVsBox2D)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
