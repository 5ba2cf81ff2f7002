// Animator conditions: each is read once from its text, and the first state whose conditions
// all hold plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Render.h"

using namespace kf;

namespace {

// Tests condition texts one at a time against an Animator with known values, then a whole list of
// states through apply, where the chosen state shows as the sprite's path on the same object.
struct CondCase {
  const char* when;
  float speed;
  bool ground;
  bool holds;
};

class AnimatorCondition : public ::testing::TestWithParam<CondCase> {};

TEST_P(AnimatorCondition, HoldsAsItsTextSays) {
  const CondCase& c = GetParam();
  Animator a;
  a.setFloat("speed", c.speed);
  a.setBool("ground", c.ground);
  EXPECT_EQ(Animator::Condition(c.when).holds(a), c.holds)
      << c.when << " at speed " << c.speed << (c.ground ? ", grounded" : ", in the air");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AnimatorCondition,
    ::testing::Values(CondCase{"ground", 0, true, true}, CondCase{"ground", 0, false, false},
                      CondCase{"!ground", 0, false, true}, CondCase{"!ground", 0, true, false},
                      CondCase{"missing", 0, true, false}, CondCase{"!missing", 0, true, true},
                      CondCase{"speed>0.1", 0.2f, true, true},
                      CondCase{"speed>0.1", 0.1f, true, false},
                      CondCase{"speed>=0.1", 0.1f, true, true}, CondCase{"speed<0", -1, true, true},
                      CondCase{"speed<=0", 0, true, true}, CondCase{"speed<=0", 0.5f, true, false},
                      CondCase{"speed==2", 2, true, true}, CondCase{"speed!=2", 2, true, false},
                      CondCase{"speed!=2", 3, true, true}, CondCase{"other>1", 5, true, false}));

// The first state whose conditions hold plays, and a condition assigned later is read anew.
TEST(Animator, FirstStateWhoseConditionsHoldPlays) {
  Object o;
  auto* sr = o.add<SpriteRenderer>();
  auto* a = o.add<Animator>();
  // "stand" has no conditions and so holds at all times; placed any earlier it would hide the
  // states after it.
  a->states = {{"jump", {"!ground"}, {{"j.svg"}}, 8},
               {"walk", {"ground", "speed>0.1"}, {{"w.svg"}}, 8},
               {"stand", {}, {{"s.svg"}}, 8}};
  a->setBool("ground", true);
  a->apply(0);
  EXPECT_EQ(sr->sprite.path, "s.svg");
  a->setFloat("speed", 1);
  a->apply(0.1f);
  EXPECT_EQ(sr->sprite.path, "w.svg");
  a->setBool("ground", false);
  a->apply(0.2f);
  EXPECT_EQ(sr->sprite.path, "j.svg");
  // The text is changed in place. Speed is still 1, so "speed>5" fails, and "walk" fails because
  // ground is false.
  a->states[0].when[0] = "speed>5";
  a->apply(0.3f);
  EXPECT_EQ(sr->sprite.path, "s.svg") << "not walking in the air, no longer jumping";
}

}  // namespace
