// The last room's timed puzzles in the story scene as shipped: a held pointer lays platforms at a
// steady pace inside their stretch and each goes after its life; standing still takes the barrier
// away only after an unbroken wait; the last door rises only while both arrows are held together,
// and the chapter moves on in the very frame it is up; a finger held on the door raises it after
// six seconds without moving the story on.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "rooms/last/lastRules.h"
#include "rooms/last/openLastDoorScr.h"
#include "rooms/last/roomLscr.h"
#include "rooms/props/physical/carriers.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/roomScr.h"
#include "tests/core/GameFixture.h"

namespace {

class lastRoom_ : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.loadBuildList(KF_CONTENT_DIR);
    MyConst::sound = 0;
  }

  void open(int chapter) {
    engine.prefs.setInt("progress", chapter);
    ASSERT_TRUE(engine.loadSceneNow(1));
    frames(3);
    room = roomLscr::instance;
    ui = RoomUI::instance;
    ASSERT_TRUE(room && ui && PlayerScr::instance);
    ASSERT_EQ(roomScr::progress, chapter);
  }
  float now() const { return engine.time.time; }
  void runFor(float seconds) {
    const float until = now() + seconds;
    while (now() < until - 1e-4f) frame();
  }
  // Until the last room has seen the hero stand still (it counts from that frame).
  void runUntilStill() {
    for (int i = 0; i < 600 && !room->flag30; ++i) frame();
    ASSERT_TRUE(room->flag30);
  }
  void key(kf::InputEvent::Kind kind, const char* name) {
    kf::InputEvent e;
    e.kind = kind;
    e.key = name;
    engine.input.push(e);
  }
  kf::Vec2 screenOf(kf::Vec2 world) { return engine.mainCamera()->worldToScreen(world); }
  void pointer(kf::InputEvent::Kind kind, kf::Vec2 world) {
    kf::InputEvent e;
    e.kind = kind;
    e.id = 0;
    e.pos = screenOf(world);
    engine.input.push(e);
  }
  // The platforms laid so far that still stand.
  std::vector<kf::Object*> platforms() {
    std::vector<kf::Object*> out;
    for (kf::Object* o : engine.allObjects())
      if (o->get<platform2scr>()) out.push_back(o);
    return out;
  }
  kf::Rigidbody* heroBody() { return PlayerScr::instance->body.rb; }
  float doorY() { return room->lastDoor->localPosition().y; }
  void setDoorY(float y) {
    kf::Vec3 l = room->lastDoor->localPosition();
    room->lastDoor->setLocalPosition({l.x, y, l.z});
  }

  roomLscr* room = nullptr;
  RoomUI* ui = nullptr;
};

// Chapter 28: a pointer held for seconds lays one platform each 0.3 s (the frame after the wait
// is over), wherever it points: beyond the stretch's ends they stand at 58 or 70. Each platform
// stands for its 7 seconds and is gone then.
TEST_F(lastRoom_, Chapter28HeldPointerLaysAPlatformEvery300msBetween58And70ForSevenSeconds) {
  open(28);
  ASSERT_TRUE(platforms().empty());
  const kf::Vec2 points[] = {{56.5f, 1}, {63, 1.5f}, {71.7f, 0.5f}};
  pointer(kf::InputEvent::Kind::PointerDown, points[0]);
  std::map<kf::Object*, float> born;  // each platform and when it was laid
  std::vector<float> times;
  const float start = now();
  while (now() - start < 3) {
    const int leg = std::min(int((now() - start) / 1), 2);
    pointer(kf::InputEvent::Kind::PointerMove, points[leg]);
    frame();
    for (kf::Object* p : platforms()) {
      if (born.count(p)) continue;
      born[p] = now();
      times.push_back(now());
      const float x = p->position().x;
      EXPECT_GE(x, lastRoom::kPlatformMinX);
      EXPECT_LE(x, lastRoom::kPlatformMaxX);
      const float want[] = {lastRoom::kPlatformMinX, 63, lastRoom::kPlatformMaxX};
      EXPECT_NEAR(x, want[leg], 0.05f) << "pointer at " << points[leg].x;
    }
  }
  pointer(kf::InputEvent::Kind::PointerUp, points[2]);
  frame();
  ASSERT_GE(times.size(), 9u);
  ASSERT_LE(times.size(), 10u);
  for (size_t i = 1; i < times.size(); ++i) {
    const float gap = times[i] - times[i - 1];
    EXPECT_GT(gap, lastRoom::kPlatformEvery) << "platform " << i;
    EXPECT_LE(gap, lastRoom::kPlatformEvery + 2.5f / 60) << "platform " << i;
  }
  // Let go, no more are laid.
  const size_t laid = born.size();
  frames(30);
  for (kf::Object* p : platforms()) EXPECT_TRUE(born.count(p));
  // Each one lasts its seven seconds.
  while (now() - times.front() < platform2scr::kLife + 0.2f) {
    frame();
    for (auto& [p, t] : born) {
      const float age = now() - t;
      if (age < platform2scr::kLife - 1.5f / 60) {
        EXPECT_TRUE(kf::alive(p)) << "gone at " << age << " s";
      }
      if (age > platform2scr::kLife + 2.5f / 60) {
        EXPECT_FALSE(kf::alive(p)) << "still there at " << age << " s";
      }
    }
  }
  runFor(3.5f);
  EXPECT_TRUE(platforms().empty()) << laid << " laid";
}

// Chapter 30: the barrier goes after 3.5 s of standing still. A step in the wait (faster than 0.1)
// starts the count again from the moment he stands still once more; a drift slower than that
// does not.
TEST_F(lastRoom_, Chapter30AnyMoveRestartsTheStandStillCount) {
  enum class Move { None, Step, Drift };
  struct Case {
    Move move;
    float at;  // seconds into the wait
  };
  const Case cases[] = {
      {Move::None, 0}, {Move::Step, 1}, {Move::Step, 3.4f}, {Move::Drift, 3}, {Move::Drift, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "move " << int(c.move) << " at " << c.at);
    open(30);
    kf::Object* barrier = room->platform30;
    ASSERT_TRUE(barrier && barrier->activeSelf());
    runUntilStill();
    const float firstWait = room->time30;
    if (c.move != Move::None) {
      runFor(c.at - (now() - firstWait));
      ASSERT_TRUE(barrier->activeSelf());
      if (c.move == Move::Step) {
        key(kf::InputEvent::Kind::KeyDown, "left");
        frames(3);
        EXPECT_FALSE(room->flag30);
        key(kf::InputEvent::Kind::KeyUp, "left");
        runUntilStill();
        EXPECT_GT(room->time30, firstWait + c.at);
      } else {
        heroBody()->setVelocity({0.05f, 0});
        frame();
        heroBody()->setVelocity({0, 0});
        frame();
        EXPECT_TRUE(room->flag30);
        EXPECT_FLOAT_EQ(room->time30, firstWait);
      }
    }
    const float since = room->time30;
    runFor(lastRoom::kStillFor - 0.1f - (now() - since));
    EXPECT_TRUE(barrier->activeSelf()) << "gone after " << now() - since << " s still";
    runFor(0.2f);
    EXPECT_FALSE(barrier->activeSelf()) << "there after " << now() - since << " s still";
  }
}

// The barrier of chapter 30 is off while the stretch is walked right in the first chapters; the
// story played on from there through the house (no reload) must meet it standing again on the
// walk back, not already taken away.
TEST_F(lastRoom_, TheWalkBackFromTheHouseMeetsTheBarrierOfChapter30) {
  open(26);
  kf::Object* barrier = room->platform30;
  ASSERT_TRUE(barrier);
  EXPECT_FALSE(barrier->activeSelf());
  // The house's last step: chapter 27, the stretch and its first props shown under the fade.
  roomScr* d = roomScr::instance;
  ASSERT_TRUE(d && d->floors.size() > 4 && !room->rooms.empty());
  d->plus(27);
  d->floors[4]->setActive(true);
  room->rooms[0]->setActive(true);
  frames(3);
  EXPECT_TRUE(barrier->activeSelf());
  EXPECT_FALSE(room->flag30);
}

// Chapter 31, the arrows as the pad's buttons press and lift them. One arrow after the other, or
// both for less than 0.3 s at a time, never raises the door. Both held longer raise it from
// wherever it stands, and in the frame it reaches 3 the chapter is 32.
TEST_F(lastRoom_, Chapter31OnlyBothArrowsHeldTogetherRaiseTheDoor) {
  struct Hold {
    bool left, right;
    float seconds;
  };
  struct Case {
    const char* name;
    float doorFrom;
    std::vector<Hold> holds;
    bool raised;
  };
  const Case cases[] = {
      {"left then right", 0.1f, {{true, false, 1}, {false, false, 0.1f}, {false, true, 1}}, false},
      {"right then left at once", 0.1f, {{false, true, 1}, {true, false, 1}}, false},
      {"left, right, left",
       0.1f,
       {{true, false, 0.2f}, {false, true, 0.2f}, {true, false, 0.2f}},
       false},
      {"both in short bursts",
       0.1f,
       {{true, true, 0.25f}, {false, true, 0.1f}, {true, true, 0.25f}, {true, false, 0.1f}},
       false},
      {"both held", 0.1f, {{true, true, 1}}, true},
      {"both held, the door half up", 1.8f, {{true, true, 1}}, true},
      {"one held, then the other joins", 0.1f, {{true, false, 0.5f}, {true, true, 1}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(31);
    setDoorY(c.doorFrom);
    bool left = false, right = false;
    float bothSince = -1, upAt = -1;
    for (const Hold& h : c.holds) {
      if (h.left != left) h.left ? ui->clkLeft() : (ui->noLeft(), ui->clkStop());
      if (h.right != right) h.right ? ui->clkRight() : (ui->noRight(), ui->clkStop());
      left = h.left;
      right = h.right;
      const float until = now() + h.seconds;
      while (now() < until - 1e-4f) {
        const float before = doorY();
        frame();
        if (left && right && bothSince < 0) bothSince = now();
        if (!(left && right)) bothSince = -1;
        if (doorY() > before + 1e-4f) {
          EXPECT_TRUE(left && right) << "the door rose with one arrow";
          EXPECT_GT(now() - bothSince, lastRoom::kArrowsFor - 1.5f / 60);
        }
        if (doorY() >= lastRoom::kDoorUp && upAt < 0) {
          upAt = now();
          EXPECT_EQ(roomScr::progress, 32) << "the door is up, the chapter still " << 31;
        }
        if (upAt < 0) {
          EXPECT_EQ(roomScr::progress, 31);
        }
      }
    }
    EXPECT_EQ(upAt >= 0, c.raised);
    EXPECT_EQ(roomScr::progress, c.raised ? 32 : 31);
    if (!c.raised) {
      EXPECT_FLOAT_EQ(doorY(), c.doorFrom);
    }
  }
}

// The door's second way up: a finger held on it for six seconds raises it; lifted before that,
// the count starts again. It does not move the story on: that waits for both arrows, which then
// find the door up.
TEST_F(lastRoom_, AFingerHeldSixSecondsOnTheLastDoorRaisesIt) {
  open(31);
  kf::Object* door = room->lastDoor;
  auto* hold = door->get<openLastDoorScr>();
  ASSERT_TRUE(hold);
  const kf::Vec2 at = door->position().xy();
  auto holdFor = [&](float seconds) {
    pointer(kf::InputEvent::Kind::PointerDown, at);
    runFor(seconds);
    pointer(kf::InputEvent::Kind::PointerUp, at);
    frame();
  };
  // Twice nearly six seconds, lifted between: still down.
  holdFor(openLastDoorScr::kHoldFor - 0.2f);
  holdFor(openLastDoorScr::kHoldFor - 0.2f);
  runFor(1);
  EXPECT_FALSE(hold->flag);
  EXPECT_FLOAT_EQ(doorY(), lastRoom::kDoorClosed);
  // Held past six seconds: it rises, at the arrows' speed, to 3, and the chapter stays.
  pointer(kf::InputEvent::Kind::PointerDown, at);
  runFor(openLastDoorScr::kHoldFor + 0.05f);
  EXPECT_TRUE(hold->flag);
  pointer(kf::InputEvent::Kind::PointerUp, at);
  frame();
  const float from = doorY();
  frame();
  EXPECT_NEAR(doorY() - from, lastRoom::kDoorSpeed / 60, 1e-3f);
  runFor(1);
  EXPECT_GE(doorY(), lastRoom::kDoorUp);
  EXPECT_LT(doorY(), lastRoom::kDoorUp + lastRoom::kDoorSpeed / 60 + 1e-3f);
  EXPECT_EQ(roomScr::progress, 31);
  // Both arrows then: 0.3 s later the chapter moves on.
  ui->clkLeft();
  ui->clkRight();
  runFor(lastRoom::kArrowsFor - 0.05f);
  EXPECT_EQ(roomScr::progress, 31);
  runFor(0.1f);
  EXPECT_EQ(roomScr::progress, 32);
}

// Chapter 34 floats him over the first room's spot with that room away (coming in low over its
// step he would be caught on the step's face); steered past x 0 he is set down on the spot where
// the story began, and the first room is there under him for the wait before the story begins
// again: he stands on its floor instead of hanging in the sky.
TEST_F(lastRoom_, Chapter35SetsTheHeroDownInTheFirstRoom) {
  open(34);
  kf::Object* firstRoom = roomScr::instance->floors[0];
  ASSERT_TRUE(firstRoom);
  EXPECT_FALSE(firstRoom->activeSelf());
  kf::InputEvent tilt;
  tilt.kind = kf::InputEvent::Kind::Tilt;
  tilt.tilt = {-1, 0, 0};
  engine.input.push(tilt);
  for (int i = 0; i < 240 && roomScr::progress == 34; ++i) frame();
  ASSERT_EQ(roomScr::progress, 35);
  EXPECT_TRUE(firstRoom->activeSelf());
  runFor(1);
  const kf::Vec3 at = PlayerScr::instance->object->position();
  EXPECT_NEAR(at.x, 0, 0.05f);
  EXPECT_NEAR(at.y, 0, 0.05f);
  EXPECT_EQ(roomScr::progress, 35);
}

}  // namespace
