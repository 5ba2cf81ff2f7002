// No hero ever falls out of the world. Every story chapter, every level and the bonus world, as
// shipped: the hero is dropped at each unit across the screen he starts on (from his own height
// and from the top of that screen), and walked to both ends of it with jumps. A fall must end on
// a floor the camera shows, or in a death that puts him back, or in the next chapter or scene;
// a hero who stays below the bottom of the shown screen (the camera not following) is lost.
// The probes read only the scene's own objects ("Player" and the main camera), so new level
// content is held to the same rule.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "tests/core/GameFixture.h"

namespace {

constexpr int kStory = 1, kFirstLevel = 3, kLastLevel = 11, kBonus = 13;
constexpr float kBelow = 1.5f;     // how far under the shown screen's bottom he counts as lost
constexpr int kLostFrames = 120;   // ... and for how long (a camera that follows catches him)
constexpr float kBeside = 0.5f;    // past the shown screen's side edge
constexpr int kProbeFrames = 300;  // each drop runs 5 s
constexpr int kWalkFrames = 480;   // each way of a walk 8 s
constexpr int kSettleFrames = 40;  // the scene's first moments (covers, layouts, landing)

struct Place {
  int scene;
  int chapter;  // story only, else -1
};

std::string nameOf(const Place& p) {
  if (p.scene == kStory) return "chapter " + std::to_string(p.chapter);
  if (p.scene == kBonus) return "bonus world";
  return "level " + std::to_string(p.scene - 2);
}

struct Probe {
  enum Kind { Drop, WalkLeft, WalkRight } kind;
  float x = 0, y = 0;
};

class heroStaysInWorld : public GameFixture, public ::testing::WithParamInterface<Place> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.loadBuildList(KF_CONTENT_DIR);
    engine.device.seed(3);
    MyConst::sound = 0;
    LocScr::setLaguage(0);
  }
  kf::Object* hero() { return engine.find("Player"); }

  bool open(const Place& p) {
    if (p.chapter >= 0) engine.prefs.setInt("progress", p.chapter);
    if (!engine.loadSceneNow(p.scene)) return false;
    for (int i = 0; i < kSettleFrames; ++i) frame();
    return kf::alive(hero()) && engine.mainCamera();
  }
  void key(const char* k, bool down) {
    kf::InputEvent e;
    e.kind = down ? kf::InputEvent::Kind::KeyDown : kf::InputEvent::Kind::KeyUp;
    e.key = k;
    engine.input.push(e);
  }

  // Runs one probe from a fresh load; empty when the hero stayed in the world, else what was seen.
  // A walk goes one way for kWalkFrames and back the other way as long, jumping now and then.
  std::string run(const Place& p, const Probe& probe) {
    if (!open(p)) return "the scene has no hero or no camera";
    const int scene = engine.sceneIndex();
    const int chapter = p.chapter >= 0 ? engine.prefs.getInt("progress", 0) : -1;
    if (probe.kind == Probe::Drop) {
      kf::Object* h = hero();
      h->setPosition(probe.x, probe.y);
      if (auto* rb = h->get<kf::Rigidbody>()) rb->setVelocity({0, 0});
    }
    const bool walking = probe.kind != Probe::Drop;
    const char* ways[2] = {probe.kind == Probe::WalkLeft ? "left" : "right",
                           probe.kind == Probe::WalkLeft ? "right" : "left"};
    const int frames = walking ? 2 * kWalkFrames : kProbeFrames;
    const char* held = nullptr;
    int below = 0, beside = 0;
    std::string what;
    for (int i = 0; i < frames && what.empty(); ++i) {
      if (walking && i % kWalkFrames == 0) {
        if (held) key(held, false);
        key(held = ways[i / kWalkFrames], true);
      }
      if (walking && i % 50 == 10) key("up", true);
      if (walking && i % 50 == 14) key("up", false);
      frame();
      if (engine.sceneIndex() != scene) break;  // the story's way out, or the next level
      if (chapter >= 0 && engine.prefs.getInt("progress", 0) != chapter) break;
      kf::Object* h = hero();
      kf::Camera* cam = engine.mainCamera();
      if (!kf::alive(h) || !cam) break;
      const kf::Vec3 c = cam->object->position(), at = h->position();
      const float bottom = c.y - cam->orthographicSize, half = cam->visibleWidth() / 2;
      below = at.y < bottom - kBelow ? below + 1 : 0;
      beside = std::abs(at.x - c.x) > half + kBeside ? beside + 1 : 0;
      std::ostringstream s;
      if (below > kLostFrames)
        s << "below the shown screen's bottom " << bottom << " for " << below / 60.0f << " s";
      else if (beside > kLostFrames)
        s << "beside the shown screen (" << c.x - half << " to " << c.x + half << ") for "
          << beside / 60.0f << " s";
      else
        continue;
      std::ostringstream w;
      w << nameOf(p) << ", "
        << (walking
                ? std::string("walking ") + ways[0] + (i >= kWalkFrames ? " and back" : "")
                : "dropped at (" + std::to_string(probe.x) + ", " + std::to_string(probe.y) + ")")
        << ": the hero at (" << at.x << ", " << at.y << ") " << s.str();
      what = w.str();
    }
    if (held) key(held, false);
    return what;
  }
};

TEST_P(heroStaysInWorld, EveryFallEndsOnAFloorOrInARespawn) {
  const Place p = GetParam();
  ASSERT_TRUE(open(p)) << nameOf(p);
  kf::Camera* cam = engine.mainCamera();
  const kf::Vec3 c = cam->object->position();
  const float half = cam->visibleWidth() / 2, top = c.y + cam->orthographicSize;
  const float startY = hero()->position().y;
  std::vector<Probe> probes{{Probe::WalkLeft}, {Probe::WalkRight}};
  for (float x = c.x - half + 0.5f; x < c.x + half; x += 1.0f) {
    probes.push_back({Probe::Drop, x, startY + 0.3f});
    probes.push_back({Probe::Drop, x, top - 0.8f});
  }
  for (const Probe& probe : probes) {
    const std::string lost = run(p, probe);
    EXPECT_EQ(lost, "");
  }
}

std::vector<Place> everyPlace() {
  std::vector<Place> all;
  for (int ch = 0; ch <= 35; ++ch) all.push_back({kStory, ch});
  for (int s = kFirstLevel; s <= kLastLevel; ++s) all.push_back({s, -1});
  all.push_back({kBonus, -1});
  return all;
}

INSTANTIATE_TEST_SUITE_P(StoryLevelsBonus, heroStaysInWorld, ::testing::ValuesIn(everyPlace()),
                         [](const ::testing::TestParamInfo<Place>& i) {
                           std::string n = nameOf(i.param);
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

}  // namespace
