// Floor and contact buttons: what presses a floor button and what never does, how it holds while
// anything is on it and releases once, its chapter gate, and a button the scene left short.
#include "rooms/props/puzzle/door2scr.h"
#include "rooms/props/puzzle/gameButtonScr.h"
#include "tests/rooms/props/puzzle/PropsFixture.h"

namespace {

// Follows a press from the button to the door. A floor button checks its press area during a
// physics step, lowers its cap and runs its link, which sets door->move to 1 for opening or 2 for
// closing; a contact button reacts to its two boxes touching instead. The tests place or remove a
// box, take a step and read isPressed, the cap and the door. Setting door->move to 0 by hand makes
// a repeated run of the link visible.
class ButtonTest : public PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    button = on<gameButtonScr>("FloorButton");
    door = on<door2scr>("Door");
    ASSERT_TRUE(button && door);
  }
  kf::Vec2 onTop() { return {button->pos.x + 0.5f, button->pos.y + 0.3f}; }
  // The local height is used so that it can be compared directly with kCapUp and kCapDown.
  float capY() { return button->btn_tr->localPosition().y; }
  gameButtonScr* button = nullptr;
  door2scr* door = nullptr;
};

TEST_F(ButtonTest, ABoxOnTheButtonPressesItAndOpensTheDoorAndTakingItOffClosesIt) {
  EXPECT_EQ(button->btn_tr, find("FloorButton/Cap"));
  kf::Object* crate = box(onTop(), {0.5f, 0.2f});
  step();
  EXPECT_TRUE(button->isPressed);
  EXPECT_FLOAT_EQ(capY(), gameButtonScr::kCapDown);
  EXPECT_TRUE(buttonClick()->isPlaying());
  EXPECT_EQ(door->move, 1);
  EXPECT_TRUE(stone()->isPlaying());
  // Long enough for the door to finish its way up to 3, with the box still on the button, so the
  // button has to hold without a new press.
  runFor(0.5f);
  EXPECT_TRUE(button->isPressed);
  EXPECT_FLOAT_EQ(door->object->localPosition().y, 3);

  // An inactive object drops out of the physics queries, so the next step finds the press area
  // empty and releases the button.
  crate->setActive(false);
  step();
  EXPECT_FALSE(button->isPressed);
  EXPECT_FLOAT_EQ(capY(), gameButtonScr::kCapUp);
  EXPECT_EQ(door->move, 2);
}

struct Standing {
  const char* what;
  const char* name;  // of the object standing there ("" for nothing but the button's own cap)
  bool presses;
};

class WhatPressesTest : public ButtonTest, public ::testing::WithParamInterface<Standing> {};

TEST_P(WhatPressesTest, OnlyAnythingElseThanItsOwnPartsASensorOrAMissedObjectPresses) {
  const Standing c = GetParam();
  // This case moves the object the scene already lists in miss; the other cases create a new box.
  if (std::string(c.name) == "Ignored")
    find("Ignored")->setPosition(onTop().x, onTop().y);
  else if (*c.name)
    box(onTop(), {0.5f, 0.2f}, c.name);
  // Several steps give a late or wrong press time to show, yet are few enough that an opening door
  // is still under way and its move is still 1.
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(button->isPressed, c.presses) << c.what;
  EXPECT_EQ(door->move, c.presses ? 1 : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Buttons, WhatPressesTest,
                         ::testing::Values(Standing{"its own cap in the press area", "", false},
                                           Standing{"a box", "Box", true},
                                           Standing{"a collider named sensor", "sensor", false},
                                           Standing{"an object listed in miss", "Ignored", false}));

TEST_F(ButtonTest, TwoBoxesOnItOneLeavesItStaysDownAndItComesUpOnceAfterTheLast) {
  kf::Object* a = box(onTop(), {0.4f, 0.2f});
  // The boxes must not overlap: this one covers -0.5 to -0.1 from the button's x and the first
  // covers 0.3 to 0.7. Each presses on its own.
  kf::Object* b = box(onTop() - kf::Vec2(0.8f, 0), {0.4f, 0.2f});
  step();
  ASSERT_TRUE(button->isPressed);
  a->setActive(false);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_TRUE(button->isPressed);
  EXPECT_EQ(door->move, 1);

  b->setActive(false);
  step();
  EXPECT_FALSE(button->isPressed);
  EXPECT_EQ(door->move, 2);
  door->move = 0;  // the link ran back once: a second run would set the door closing again
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(door->move, 0);
}

TEST_F(ButtonTest, BeforeItsChapterTheButtonIgnoresWhatStandsOnItAndKeepsItsLastState) {
  // The gate opens at the chapter itself: progress 3 is ignored and progress 4 works.
  button->onIn = 4;
  roomScr::progress = 3;
  kf::Object* crate = box(onTop(), {0.5f, 0.2f});
  for (int i = 0; i < 3; ++i) step();
  EXPECT_FALSE(button->isPressed);

  roomScr::progress = 4;
  step();
  ASSERT_TRUE(button->isPressed);
  // Going back below the chapter stops the whole check, releases included. The crate is then taken
  // away, but the button stays down.
  roomScr::progress = 3;
  crate->setActive(false);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_TRUE(button->isPressed);
  EXPECT_FLOAT_EQ(capY(), gameButtonScr::kCapDown);
}

TEST_F(ButtonTest, AButtonWithoutCapOrLinkStillGoesDownAndSaysSoOnce) {
  auto* bare = on<gameButtonScr>("BareButton");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->btn_tr, nullptr);
  EXPECT_EQ(warningsAbout("BareButton"), 1);
  kf::Object* crate = box({bare->pos.x, bare->pos.y + 0.3f}, {0.5f, 0.2f});
  step();
  EXPECT_TRUE(bare->isPressed);
  crate->setActive(false);
  step();
  EXPECT_FALSE(bare->isPressed);
  // A second round by hand passes the missing cap and link again, and the warning count must stay
  // at 1.
  bare->Press();
  bare->Unpress();
  EXPECT_EQ(warningsAbout("BareButton"), 1);
}

TEST_F(ButtonTest, PressAndUnpressTwiceActOnce) {
  button->Press();
  EXPECT_EQ(door->move, 1);
  // With move back at 0, a second Press that reached the link would set it to 1 again. The same
  // trick is used for Unpress below.
  door->move = 0;
  button->Press();
  EXPECT_EQ(door->move, 0);
  button->Unpress();
  EXPECT_EQ(door->move, 2);
  door->move = 0;
  button->Unpress();
  EXPECT_EQ(door->move, 0);
}

TEST_F(ButtonTest, ALinkWithAnotherIdOrWithoutADoorDoesNothing) {
  auto* link = on<btnDo>("Door");
  link->doId = 2;
  button->Press();
  EXPECT_EQ(door->move, 0);
  EXPECT_FALSE(stone()->isPlaying());

  kf::Object* alone = engine.createObject("Alone");
  auto* stray = alone->add<btnDo>();
  // The id is one the link acts on, so both calls get as far as looking for the door that this
  // object lacks, and together they warn once.
  stray->doId = 1;
  stray->doStuff();
  stray->undoStuff();
  EXPECT_EQ(warningsAbout("Alone"), 1);
}

class ContactButtonTest : public PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    button = on<gameButtonScr2>("ContactButton");
    plate = find("ContactButton/Plate");
    door = on<door2scr>("Door");
    ASSERT_TRUE(button && plate && door);
  }
  gameButtonScr2* button = nullptr;
  kf::Object* plate = nullptr;
  door2scr* door = nullptr;
};

TEST_F(ContactButtonTest, ItIsDownWhileItsTwoBoxesTouchAndDrivesItsSecondLink) {
  for (int i = 0; i < 3; ++i) step();
  EXPECT_FALSE(button->isPressed);
  // At this height the plate touches the button's other box; at 4.5, further down, the two are
  // apart again.
  plate->setPosition(0, 3.19f);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_TRUE(button->isPressed);
  EXPECT_FLOAT_EQ(button->btn_tr->localPosition().y, gameButtonScr::kCapDown);
  EXPECT_EQ(door->move, 1);

  plate->setPosition(0, 4.5f);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_FALSE(button->isPressed);
  EXPECT_EQ(door->move, 2);
}

TEST_F(ContactButtonTest, BeforeItsChapterTouchingBoxesDoNothing) {
  button->onIn = 9;
  // The same height presses the button in the test above, so only the chapter can hold it back
  // here.
  plate->setPosition(0, 3.19f);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_FALSE(button->isPressed);
}

TEST_F(ContactButtonTest, ButtonWithoutItsBoxesStaysUpAndSaysSoOnce) {
  // The link is taken away after start, so the warning has to come from the steps, and three of
  // them may give only one.
  button->go = nullptr;
  for (int i = 0; i < 3; ++i) step();
  EXPECT_FALSE(button->isPressed);
  EXPECT_EQ(warningsAbout("ContactButton"), 1);
}

}  // namespace
