// The story camera: 16 units across on every screen, and the director's policy that moves it
// room by room or after the hero.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Render.h"
#include "tests/story/StoryFixture.h"

namespace {

class roomCameraTest : public StoryFixture {
 protected:
  int columnOfCamera() { return int(std::lround(camera().x / 16)); }
};

TEST_F(roomCameraTest, ShowsSixteenUnitsAcrossAndNineUpOnEveryScreen) {
  // Wider than 16:9 the rooms are drawn between bars: 16 units across a 21:9 picture would leave
  // only 6.9 up, and the top of every room (the first room's hanging key at y 3.8) out of sight.
  for (kf::Vec2 screen : {kf::Vec2{1024, 768}, kf::Vec2{2520, 1080}, kf::Vec2{1280, 720},
                          kf::Vec2{3840, 1080}, kf::Vec2{1440, 1080}}) {
    engine.platform().setScreenSize(screen);
    open(3);
    kf::Camera* cam = engine.mainCamera();
    EXPECT_NEAR(cam->visibleWidth(), 16, 1e-3f) << screen.x << "x" << screen.y;
    EXPECT_GE(cam->orthographicSize * 2, 9 - 1e-3f) << screen.x << "x" << screen.y;
    EXPECT_LE(cam->viewport().w, screen.y * 16 / 9 + 0.01f) << screen.x << "x" << screen.y;
  }
}

struct SnapCase {
  int chapter;
  float heroX;
  int roomIdx;    // the column the director keeps
  float cameraX;  // where the glide ends
  int nowRoom;
};

class RoomSnapping : public roomCameraTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(RoomSnapping, GlidesToTheHerosColumn) {
  const SnapCase& c = GetParam();
  open(c.chapter);
  SCOPED_TRACE(c.heroX);
  director().SetCam(0, 0);
  roomScr::roomIdx = 0;
  hero().Set(c.heroX, 0);
  runFor(4);
  EXPECT_EQ(roomScr::roomIdx, c.roomIdx);
  EXPECT_NEAR(camera().x, c.cameraX, 1e-3f);
  EXPECT_NEAR(camera().y, 0, 1e-3f);
  EXPECT_EQ(roomScr::nowRoom, c.nowRoom);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, RoomSnapping,
    ::testing::Values(SnapCase{3, 7.9f, 0, 0, 0}, SnapCase{3, 8.0f, 1, 16, 0},
                      SnapCase{3, -8.0f, -1, -16, 1}, SnapCase{3, -23.9f, -1, -16, 1},
                      SnapCase{3, -24.0f, -2, -32, 2},
                      // Before the way back the camera stops at column 5; on it, it goes on.
                      SnapCase{3, 100, 5, 80, 0}, SnapCase{30, 100, 5, 96, 0}));

// On the way back a hero standing astride two screens is shown whole: the camera stops short of
// the screen's centre by the cut part of him (his picture is 0.8 across), and goes back to the
// centre once he walks on. Before the way back the camera keeps to the centres.
struct AstrideCase {
  int chapter;
  float heroX;
  float cameraX;
};

class HeroAstride : public roomCameraTest, public ::testing::WithParamInterface<AstrideCase> {};

TEST_P(HeroAstride, TheCameraShowsAllOfHim) {
  const AstrideCase& c = GetParam();
  open(c.chapter);
  SCOPED_TRACE(c.heroX);
  hero().object->add<kf::SpriteRenderer>()->size = {0.8f, 1};
  director().SetCam(c.chapter == 28 ? 64 : 0, 0);
  roomScr::roomIdx = columnOfCamera();
  hero().Set(c.heroX, 0);
  runFor(2);
  EXPECT_NEAR(camera().x, c.cameraX, 1e-3f);
  EXPECT_NEAR(camera().y, 0, 1e-3f);
  // He walks on into the screen: the camera is back on its centre.
  const float centre = 16 * std::round(c.cameraX / 16);
  hero().Set(centre + 2, 0);
  runFor(1);
  EXPECT_NEAR(camera().x, centre, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(WayBack, HeroAstride,
                         ::testing::Values(AstrideCase{28, 71.9f, 64.3f},
                                           AstrideCase{28, 72.1f, 79.7f},
                                           AstrideCase{28, 71.5f, 64}, AstrideCase{28, 72.5f, 80},
                                           AstrideCase{28, 56.2f, 63.8f},
                                           // The first chapters snap to the centres only.
                                           AstrideCase{3, 7.9f, 0}));

TEST_F(roomCameraTest, OneRoomGlideTakesAboutHalfASecond) {
  open(3);
  hero().Set(8.0f, 0);
  runFor(0.5f);
  EXPECT_LT(camera().x, 16);
  EXPECT_TRUE(roomCamera::instance->isMove);
  runFor(0.05f);
  EXPECT_FLOAT_EQ(camera().x, 16);
  EXPECT_FALSE(roomCamera::instance->isMove);
}

TEST_F(roomCameraTest, UpperRowFollowsTheHeroButNotLeftOfMinus32) {
  open(10);
  for (float x : {-40.0f, 0.0f}) {
    hero().Set(x, 10.5f);
    frame();
    EXPECT_FLOAT_EQ(camera().x, std::max(x + 1, -32.0f));
    EXPECT_FLOAT_EQ(camera().y, 10.5f);
  }
}

TEST_F(roomCameraTest, AfterASwitchItGlidesToTheGirlThenFollowsHer) {
  open(20);
  auto* girl = girlScr::instance ? girlScr::instance : director().girl;
  girl->object->setActive(true);
  girl->Set(10, 0);
  hero().Set(0, 0);
  frame();
  ASSERT_FLOAT_EQ(camera().x, 1);
  director().switchPlayer();
  runFor(0.5f);
  EXPECT_NEAR(camera().x, 1 + 15 * 0.5f, 0.3f);
  runFor(0.3f);
  EXPECT_FALSE(roomScr::isSwitch);
  girl->Set(14, 0);
  frame();
  EXPECT_FLOAT_EQ(camera().x, 15);
}

// In a window the hero is drawn between his physics steps; walking, his drawn x advances by even
// steps at 60, 120 and 144 frames a second (a fake clock: the frames' times are handed in), and
// the camera keeping to him is drawn with him, so he stands still on the screen.
TEST_F(roomCameraTest, TheWalkingHeroIsDrawnSmoothlyAndTheCameraKeepsToHisDrawnPlace) {
  open(10);
  engine.interpolateDraw = true;
  box({-10, 9.5f}, {60, 1});
  // The fixture's hero has no picture: one of a colour of its own.
  auto* sr = hero().object->add<kf::SpriteRenderer>();
  sr->size = {0.8f, 1};
  sr->color = {1, 0, 1, 1};
  for (float rate : {60.0f, 120.0f, 144.0f}) {
    SCOPED_TRACE(rate);
    hero().Set(-20, 10.5f);
    hero().goRight();
    for (int i = 0; i < rate / 2; ++i) engine.frame(1 / rate);  // on the floor, at full speed
    auto drawnHero = [&](const kf::DrawList& list) {
      const kf::Vec3 at = hero().object->position();
      float best = 1e9f, x = 0;
      for (const kf::DrawItem& d : list.world)
        if (d.color.r == 1 && d.color.g == 0 && d.color.b == 1 && std::fabs(d.tx - at.x) < best) {
          best = std::fabs(d.tx - at.x);
          x = d.tx;
        }
      EXPECT_LT(best, 0.2f) << "the hero is drawn near where he is";
      return x;
    };
    std::vector<float> xs, onScreen;
    for (int i = 0; i < 40; ++i) {
      engine.frame(1 / rate);
      const kf::DrawList list = engine.drawList();
      xs.push_back(drawnHero(list));
      onScreen.push_back(xs.back() - list.cameraPos.x);
    }
    const float expected = 5 / rate;
    for (size_t i = 1; i < xs.size(); ++i) {
      EXPECT_NEAR(xs[i] - xs[i - 1], expected, expected * 0.1f) << "frame " << i;
      EXPECT_NEAR(onScreen[i], -1, 1e-3f) << "frame " << i;
    }
  }
}

}  // namespace
