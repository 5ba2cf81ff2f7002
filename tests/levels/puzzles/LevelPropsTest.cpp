// The general level props: the zones that move the hero, gravity from the tilt, the pressable
// sprite, the finger-steered figure, the vanishing tiles, the fading sprite, the posed object and
// the blinking one.
#include <cmath>
#include <nlohmann/json.hpp>

#include "levels/puzzles/level6grav.h"
#include "levels/puzzles/levelReplaseStuff.h"
#include "levels/puzzles/platno.h"
#include "levels/puzzles/timed.h"
#include "levels/puzzles/touchThisLevel.h"
#include "levels/puzzles/zones.h"
#include "tests/levels/puzzles/LevelPropsFixture.h"

namespace {

// ---- zones ----

struct Zone {
  // The body put into the zone, "Player" or "Stranger".
  const char* who;
  kf::Vec2 enter;  // a point inside the zone
  kf::Vec2 after;  // where that body is one step later
};

class ZoneEntry : public LevelPropsFixture, public ::testing::WithParamInterface<Zone> {};

TEST_P(ZoneEntry, PutsTheHeroAndOnlyTheHeroElsewhereKeepingHisDepth) {
  const Zone z = GetParam();
  kf::Object* body = find(z.who);
  // A depth that is not zero, so a zone that wrote its own depth would be noticed.
  body->setPosition({z.enter.x, z.enter.y, 0.7f});
  step();
  EXPECT_NEAR(body->position().x, z.after.x, 1e-3f);
  EXPECT_NEAR(body->position().y, z.after.y, 1e-3f);
  EXPECT_FLOAT_EQ(body->position().z, 0.7f);
}

// The Stranger enters at the same two points as the hero and must stay there, which shows that the
// zones tell the two apart.
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneEntry,
    ::testing::Values(Zone{"Player", {-3, -3.5f}, {-6.5f, 1.5f}},  // reset zone: to its point
                      Zone{"Player", {-3, 3}, {-7, 3}},            // level 8: to its x, same y
                      Zone{"Stranger", {-3, -3.5f}, {-3, -3.5f}},
                      Zone{"Stranger", {-3, 3}, {-3, 3}}));

// Needs no engine: the values are those of a freshly constructed component.
TEST(LevelShapeDefaults, PutsTheHeroAtTheLevelsStartByDefault) {
  levelShape z;
  EXPECT_EQ(z.res, kf::Vec2(-6.1f, -1.8f));
  EXPECT_FALSE(z.createCorpse);
}

// ---- gravity from the tilt ----

struct Tilt {
  // In g, as the device reports it; only x and y reach the gravity.
  kf::Vec3 accel;
  kf::Vec2 gravity;
};

class GravityTilt : public LevelPropsFixture, public ::testing::WithParamInterface<Tilt> {};

// Gravity is the reading's x and y times 9: (-0.5, 0.5, -0.7) gives (-4.5, 4.5), and a device
// lying flat, (0, 0, -1), gives no pull at all.
TEST_P(GravityTilt, FollowsTheDeviceAtNineUnitsPerG) {
  const Tilt t = GetParam();
  find("Grav")->setActive(true);
  tilt(t.accel.x, t.accel.y, t.accel.z);
  frame();
  EXPECT_NEAR(kf::PhysicsWorld::gravity.x, t.gravity.x, 1e-4f);
  EXPECT_NEAR(kf::PhysicsWorld::gravity.y, t.gravity.y, 1e-4f);
  // The component keeps the whole reading, depth included.
  EXPECT_EQ(on<level6grav>("Grav")->vec, t.accel);
}

INSTANTIATE_TEST_SUITE_P(Tilts, GravityTilt,
                         ::testing::Values(Tilt{{0, -1, 0}, {0, -9}}, Tilt{{0, 1, 0}, {0, 9}},
                                           Tilt{{1, 0, 0}, {9, 0}},
                                           Tilt{{-0.5f, 0.5f, -0.7f}, {-4.5f, 4.5f}},
                                           Tilt{{0, 0, -1}, {0, 0}}));

// Tries both ways out, switching the object off and loading a scene over it. The pull that comes
// back is 9.81 and not the 9 used for tilting.
TEST_F(LevelPropsFixture, LeavingTheTiltingLevelGivesTheOrdinaryPullBack) {
  for (bool byUnload : {false, true}) {
    find("Grav")->setActive(true);
    tilt(0.3f, 1);
    frame();
    ASSERT_NEAR(kf::PhysicsWorld::gravity.y, 9, 1e-4f);
    if (byUnload) {
      engine.loadScene(0);  // as the menu's load would: at the end of a frame
      frame();
    } else {
      find("Grav")->setActive(false);
    }
    EXPECT_EQ(kf::PhysicsWorld::gravity, kf::Vec2(0, -9.81f)) << byUnload;
    // The device is still tilted, so anything that went on reading it would change gravity again
    // in this frame.
    frame();
    EXPECT_EQ(kf::PhysicsWorld::gravity, kf::Vec2(0, -9.81f)) << byUnload;
  }
}

TEST_F(LevelPropsFixture, TurnedOverTheHeroFallsUp) {
  find("Grav")->setActive(true);
  kf::Rigidbody* rb = on<kf::Rigidbody>("Figure");
  // With the flag set the figure is held in place and would not fall.
  on<levelReplaseStuff>("Figure")->flag = false;  // let the figure fall as a body would
  rb->gravityScale = 1;
  tilt(0, 1);
  // 9 units upward for 0.3 s make about 2.7, which leaves some room above the 2 asked for.
  runFor(0.3f);
  EXPECT_GT(rb->velocity().y, 2);
}

// ---- the pressable sprite ----

TEST_F(LevelPropsFixture, TheRightSpriteSwellsWhilePressedAndRevealsItsObjectOnRelease) {
  kf::Object* answer = find("Answer");
  down(at("Answer"));
  // The swelling adds 0.25 to x and y and does not multiply: (2, 1.5) becomes (2.25, 1.75), and
  // depth stays 1.
  EXPECT_EQ(answer->localScale(), kf::Vec3(2.25f, 1.75f, 1));
  EXPECT_FALSE(shown("Prize"));
  // The click belongs to the release, like the reveal.
  EXPECT_FALSE(click()->isPlaying());
  up(at("Answer"));
  EXPECT_EQ(answer->localScale(), kf::Vec3(2, 1.5f, 1));
  EXPECT_TRUE(shown("Prize"));
  EXPECT_TRUE(click()->isPlaying());
}

// Same press and release as for the right sprite, click included, but nothing is revealed.
TEST_F(LevelPropsFixture, AWrongSpriteOnlySwellsAndShrinks) {
  down(at("Wrong"));
  EXPECT_EQ(find("Wrong")->localScale(), kf::Vec3(1.25f, 1.25f, 1));
  up(at("Wrong"));
  EXPECT_EQ(find("Wrong")->localScale(), kf::Vec3(1, 1, 1));
  EXPECT_FALSE(shown("Prize"));
  EXPECT_TRUE(click()->isPlaying());
}

TEST_F(LevelPropsFixture, SlidingOffShrinksTheSpriteAtOnce) {
  down(at("Answer"));
  // The finger is still down here, only no longer on the sprite, so the size comes back without a
  // release and nothing is revealed.
  move(at("Answer") + kf::Vec2(0, 1.5f));
  EXPECT_EQ(find("Answer")->localScale(), kf::Vec3(2, 1.5f, 1));
  EXPECT_FALSE(shown("Prize"));
}

// ---- the finger-steered figure ----

struct Steer {
  // An offset; the test adds it to a figure at (1, 1), so a result that took the finger's absolute
  // position would be wrong.
  kf::Vec2 finger;  // from the figure
  kf::Vec2 velocity;
};

// The steering rule is a static function of two points, so it is tested without a scene.
class FigureSpeed : public ::testing::TestWithParam<Steer> {};

// Speed is 13/3 for each unit of distance up to 13, split along the direction to the finger. At
// (3, 4) the distance is 5, so the full 13 becomes 7.8 and 10.4. At (0.2, 1) the upward part is
// 13/3, about 4.33, and the sideways part is dropped because the finger is so near on that axis.
TEST_P(FigureSpeed, FliesAtTheFingerSlowerWhenNearAndStopsOnAnAxisWithinAThird) {
  const Steer s = GetParam();
  const kf::Vec2 v = levelReplaseStuff::towards({1, 1}, kf::Vec2(1, 1) + s.finger);
  EXPECT_NEAR(v.x, s.velocity.x, 1e-3f);
  EXPECT_NEAR(v.y, s.velocity.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Fingers, FigureSpeed,
    ::testing::Values(Steer{{2, 0}, {2 * 13.0f / 3, 0}},  // 2 away: 8.67 a second
                      Steer{{-6, 0}, {-13, 0}},           // far: full speed
                      Steer{{0, 3.5f}, {0, 13}},
                      Steer{{0.2f, 1},
                            {0, 13.0f / 3 * std::sin(std::atan2(1.0f, 0.2f)) *
                                    std::hypot(0.2f, 1.0f)}},  // only vertically
                      Steer{{3, 4}, {13 * 0.6f, 13 * 0.8f}},
                      Steer{{0.25f, -0.25f}, {0, 0}}));  // within 0.3 on both axes: still

TEST_F(LevelPropsFixture, AFigureHangsStillUntilAFingerTakesIt) {
  const kf::Vec2 start = at("Figure");
  runFor(1);
  EXPECT_NEAR(at("Figure").x, start.x, 1e-3f);
  EXPECT_NEAR(at("Figure").y, start.y, 1e-3f);
}

TEST_F(LevelPropsFixture, TheFigureFollowsTheFingerThatHoldsItAndHangsWhereLetGo) {
  // One hand holds the pad (finger 1, far left); the other steers the figure (finger 2).
  down({-7.5f, -4}, 1);
  // Finger 1 went down first and stays down, so the figure must follow the finger that touched it
  // and not simply the first one.
  down(at("Figure"), 2);
  const kf::Vec2 target(5, 0);
  // Each move is one frame, so the finger rests at the target for 1.5 s while the figure flies
  // there.
  for (int n = 0; n < 90; ++n) move(target, 2);
  // The figure stops on an axis shortly before it reaches the finger, hence the wide tolerance.
  EXPECT_NEAR(at("Figure").x, target.x, 0.35f);
  EXPECT_NEAR(at("Figure").y, target.y, 0.35f);
  up(target, 2);
  // Taken after the release: from here on it may neither drift nor fall.
  const kf::Vec2 left = at("Figure");
  runFor(1);
  EXPECT_NEAR(at("Figure").x, left.x, 1e-3f);
  EXPECT_NEAR(at("Figure").y, left.y, 1e-3f);
  EXPECT_EQ(on<kf::Rigidbody>("Figure")->velocity(), kf::Vec2(0, 0));
}

// ---- the tile canvas ----

class TileCanvas : public LevelPropsFixture {
 protected:
  // A canvas of w x h tiles of width s, and nothing else but the camera.
  void canvas(int w, int h, float s) {
    // The template is inactive, far off at (20, 20) and turned by 30 degrees, so a copy that kept
    // any of this would be seen in the layout test.
    nlohmann::json j = {
        {"objects",
         {{{"name", "Main Camera"},
           {"position", {0, 0, -10}},
           {"components", {{{"type", "Camera"}, {"orthographicSize", 4.5}}}}},
          {{"name", "Tile"},
           {"active", false},
           {"position", {20, 20}},
           {"rotation", 30},
           {"scale", {s, s, 1}},
           {"components",
            {{{"type", "BoxCollider"}, {"size", {0.9, 0.9}}}, {{"type", "platnoStuff"}}}}},
          {{"name", "Canvas"},
           {"components", {{{"type", "platno"}, {"go", "Tile"}, {"w", w}, {"h", h}}}}}}}};
    ASSERT_TRUE(engine.loadSceneFromJson(j.dump(), "canvas"));
    frame();
  }
  // Counts active tiles only, which leaves out the template and those that have vanished.
  std::vector<kf::Object*> tiles() {
    std::vector<kf::Object*> out;
    for (kf::Object* o : engine.allObjects())
      if (o->activeInHierarchy() && o->get<platnoStuff>()) out.push_back(o);
    return out;
  }
};

struct Grid {
  int w, h;
  // The columns and rows expected, in the order they are made.
  std::vector<float> xs, ys;  // in tile widths
};

class CanvasLayout : public TileCanvas, public ::testing::WithParamInterface<Grid> {};

// The first line lies at minus half the count, rounded down: 3 gives -1 to 1, 4 gives -2 to 1.
// With tiles 0.5 wide, the column at -2 stands at x = -1.
TEST_P(CanvasLayout, LaysTheTilesAroundTheOriginWithTheExtraLineOnTheNegativeSide) {
  const Grid g = GetParam();
  const float s = 0.5f;
  canvas(g.w, g.h, s);
  std::vector<kf::Object*> made = tiles();
  ASSERT_EQ(made.size(), g.xs.size() * g.ys.size());
  // Tiles are matched by order, column by column and upward within each, so the test also fixes
  // the order in which they are made.
  size_t n = 0;
  for (float x : g.xs)
    for (float y : g.ys) {
      kf::Object* t = made[n++];
      EXPECT_NEAR(t->position().x, x * s, 1e-5f);
      EXPECT_NEAR(t->position().y, y * s, 1e-5f);
      // Tiles lie flat and unturned, whatever the template's rotation.
      EXPECT_FLOAT_EQ(t->position().z, 0);
      EXPECT_FLOAT_EQ(t->rotation(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CanvasLayout,
                         ::testing::Values(Grid{3, 1, {-1, 0, 1}, {0}},
                                           Grid{4, 1, {-2, -1, 0, 1}, {0}},
                                           Grid{2, 3, {-1, 0}, {-1, 0, 1}}, Grid{0, 3, {}, {}},
                                           Grid{1, 1, {0}, {0}}));

TEST_F(TileCanvas, TilesVanishUnderTheMouseAndUnderASlidingFinger) {
  // Five tiles at x = -2 to 2. The mouse takes the one at -2, the finger those at 0, 1 and 2, and
  // only -1 is left.
  canvas(5, 1, 1);
  ASSERT_EQ(tiles().size(), 5u);
  // The mouse hovering, no button.
  fingerAt(kf::InputEvent::Kind::PointerMove, screenOf({-2, 0}), 0);
  frame();
  EXPECT_EQ(tiles().size(), 4u);
  // A finger going down on one and sliding across two more.
  down({0, 0});
  move({1, 0});
  move({2, 0});
  EXPECT_EQ(tiles().size(), 1u);
  EXPECT_NEAR(tiles()[0]->position().x, -1, 1e-5f);
}

// A million tiles: the load itself must report failure, not begin to build them.
TEST_F(TileCanvas, ACanvasTooLargeForOneFrameIsRefusedByItsScene) {
  nlohmann::json j = {
      {"objects",
       {{{"name", "Tile"}, {"active", false}},
        {{"name", "Big"},
         {"components", {{{"type", "platno"}, {"go", "Tile"}, {"w", 1000}, {"h", 1000}}}}}}}};
  EXPECT_FALSE(engine.loadSceneFromJson(j.dump(), "big"));
}

// ---- the fading sprite ----

TEST_F(LevelPropsFixture, TheSpriteFadesOneStepAtATimeAfterItsDelayAndKeepsItsCollider) {
  auto* sr = on<kf::SpriteRenderer>("Fade");
  auto* fade = on<goInvis>("Fade");
  while (engine.time.time < 0.49f) step();
  // Just short of the half second, nothing has faded yet.
  EXPECT_FLOAT_EQ(sr->color.a, 1);
  while (engine.time.time < fade->nt + 0.5f) step();
  // The delay is over by now; this step makes sure that the fade has begun.
  step();
  const float first = sr->color.a;
  // Accepts 0.9 give or take one fade step, as rounding decides whether one or two steps have
  // already run; the next step then has to take exactly 0.1.
  EXPECT_NEAR(first, 0.9f, 0.1001f);
  EXPECT_GT(first, 0.7f);  // one step of the fade, not all of it at once
  step();
  EXPECT_NEAR(sr->color.a, first - 0.1f, 1e-4f);
  // More steps than the fade has left, so alpha must stop at 0 and not go below it.
  for (int n = 0; n < 12; ++n) step();
  EXPECT_FLOAT_EQ(sr->color.a, 0);
  EXPECT_TRUE(fade->flag);
  // Only alpha changes; the sprite's own red and blue stay.
  EXPECT_NEAR(sr->color.r, 0.2f, 1e-6f);
  EXPECT_NEAR(sr->color.b, 0.6f, 1e-6f);
  // Invisible but still there: the object stays active and its collider keeps working.
  EXPECT_TRUE(shown("Fade"));
  EXPECT_TRUE(on<kf::Collider>("Fade")->enabled);
}

// ---- the posed object ----

TEST_F(LevelPropsFixture, EveryShowingPosesTheObjectAgain) {
  kf::Object* posed = find("Posed");
  for (int n = 0; n < 2; ++n) {
    find("Pose")->setActive(true);
    EXPECT_NEAR(posed->rotation(), 140, 1e-3f);
    EXPECT_EQ(posed->localScale(), kf::Vec3(8, 1, 1));
    // Spoiled on purpose, so the second round passes only if the pose is applied at each showing
    // and not just at the first.
    posed->setRotation(10);
    posed->setLocalScale({1, 2, 1});
    find("Pose")->setActive(false);
  }
}

// ---- the blinking object ----

struct Timetable {
  // Also the test's name, so it may hold only letters, digits and underscores.
  const char* what;
  // Seconds between one switch and the next, beginning hidden.
  std::vector<float> times;
  int vects;  // how many of the positions (n, n, 0) for n = 0, 1, ... it is given
  // When set, the object is shown where it already stands.
  bool notMove;
  // Sampled at 0.25 s, then every second up to 5.25 s: shown, and x when shown.
  std::vector<int> shownX;  // -1 hidden; else the x it stands at
};

class Blinking : public LevelPropsFixture, public ::testing::WithParamInterface<Timetable> {};

TEST_P(Blinking, ShowsAndHidesOnItsTimetable) {
  const Timetable t = GetParam();
  nlohmann::json vects = nlohmann::json::array();
  // Position n has x = n, so the x read later tells which position was used.
  for (int n = 0; n < t.vects; ++n) vects.push_back({n, n, 0});
  nlohmann::json j = {{"objects",
                       {{{"name", "Lamp"}, {"active", false}, {"position", {-5, -5}}},
                        {{"name", "Blink"},
                         {"components",
                          {{{"type", "lagAnimButton"},
                            {"go", "Lamp"},
                            {"notMove", t.notMove},
                            {"vects", vects},
                            {"times", t.times}}}}}}}};
  ASSERT_TRUE(engine.loadSceneFromJson(j.dump(), t.what));
  std::vector<int> seen;
  // The samples fall a quarter second away from the nearest switch, so the length of a frame
  // cannot change what is seen.
  for (float until = 0.25f; until < 5.5f; until += 1) {
    while (engine.time.time < until) frame();
    kf::Object* lamp = find("Lamp");
    // Rounded to a whole number; -1 is free to mean hidden because no case places the lamp there.
    seen.push_back(lamp->activeSelf() ? int(std::lround(lamp->localPosition().x)) : -1);
  }
  EXPECT_EQ(seen, t.shownX);
}

// Positions are counted by switches and not by showings. With times 0.5, 1, 1, 1 the lamp shows at
// 0.5 s on position 1, hides at 1.5 s, and shows at 2.5 s on position 3. Where x is -5, the lamp
// has never left its place in the scene.
INSTANTIATE_TEST_SUITE_P(
    Timetables, Blinking,
    ::testing::Values(
        // wait 0.5, shown 1 (at 1), hidden 1, shown 1 (at 3), then it stays shown
        Timetable{"evenStaysShown", {0.5f, 1, 1, 1}, 4, false, {-1, 1, -1, 3, 3, 3}},
        // odd: it ends hidden
        Timetable{"oddEndsHidden", {0.5f, 1, 1}, 3, false, {-1, 1, -1, -1, -1, -1}},
        Timetable{"notMove", {0.5f, 1, 1, 1}, 0, true, {-1, -5, -1, -5, -5, -5}},
        // fewer positions than showings: the later ones stay where the last one was
        Timetable{"shortVects", {0.5f, 1, 1, 1}, 2, false, {-1, 1, -1, 1, 1, 1}},
        Timetable{"noVectsAtAll", {0.5f, 1}, 0, false, {-1, -5, -5, -5, -5, -5}},
        Timetable{"empty", {}, 0, false, {-1, -1, -1, -1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.what); });

// Seven waits of 0.1 s all pass within the one second run, and the lamp is shown several times
// with no position for it; the warning must still come only once.
TEST_F(LevelPropsFixture, ATimetableLongerThanItsPositionsIsReportedOnce) {
  nlohmann::json j = {{"objects",
                       {{{"name", "Lamp"}, {"active", false}},
                        {{"name", "Blink"},
                         {"components",
                          {{{"type", "lagAnimButton"},
                            {"go", "Lamp"},
                            {"vects", {{0, 0, 0}}},
                            {"times", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}}}}}}}}};
  ASSERT_TRUE(engine.loadSceneFromJson(j.dump(), "short"));
  runFor(1);
  EXPECT_EQ(warningsAbout("Blink: lagAnimButton.vects"), 1);
}

}  // namespace
