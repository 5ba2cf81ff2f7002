// The key, the locked doors and the corpse: who takes a key, what opens a door and what that does
// to the story, and where a lost corpse goes.
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "story/KeyScr.h"
#include "story/girlScr.h"
#include "story/roomDoor.h"
#include "tests/story/room1/Room1Fixture.h"

namespace {

using KeyDoorCorpseTest = Room1Fixture;

// The key goes to the character whose collider is passed in, and the one being controlled plays no
// part. The shelf state is tried first with the hero's own collider, so the refusal can only come
// from the shelf.
TEST_F(KeyDoorCorpseTest, AKeyGoesToWhoeverTouchesItUnlessItSitsOnAShelf) {
  open(4);
  kf::Object* girlObj = find("Girl");
  girlObj->setActive(true);
  KeyScr* key = on<KeyScr>("Room1/Part4/Key");
  key->onShelf();
  key->onCollisionEnter(heroCollider());
  EXPECT_TRUE(key->object->activeSelf());
  EXPECT_FALSE(hero().key);

  // Ends the shelf state on the same key, so the next touch can take it.
  key->fullOn();
  key->onCollisionEnter(girlObj->get<kf::Collider>());  // the hero is still the one controlled
  EXPECT_FALSE(key->object->activeSelf());
  EXPECT_TRUE(girlScr::instance->key);
  EXPECT_FALSE(hero().key);
}

TEST_F(KeyDoorCorpseTest, TheKeyOfChapter23IsRememberedAndAReminderKeyRewritesTheCaption) {
  open(4);
  // Set after open(4), so the room is still laid out for chapter 4 and just the key's own reading
  // of the chapter sees 23.
  roomScr::progress = 23;
  KeyScr* key = on<KeyScr>("Room1/Part4/Key");
  key->is91 = true;
  key->onCollisionEnter(heroCollider());
  EXPECT_TRUE(hero().key);
  EXPECT_EQ(MyConst::isKeyOn23, 1);
  EXPECT_EQ(caption(), text(91));
}

// One chapter to load with the state both doors must have. The values sit on either side of the
// two limits: 4 and 5 for the room's door, 8 and 9 for the super door.
struct DoorAtLoad {
  int chapter;
  bool roomDoorOpen;   // doProgress 5
  bool superDoorOpen;  // openOn 9
};

class DoorAtLoadTest : public Room1Fixture, public ::testing::WithParamInterface<DoorAtLoad> {};

TEST_P(DoorAtLoadTest, ADoorStartsOpenFromItsChapterOnWithoutMovingTheStory) {
  const DoorAtLoad c = GetParam();
  open(c.chapter);
  roomDoor* door = on<roomDoor>("Room1/Props/Door");
  roomDoor* super = on<roomDoor>("SuperDoor");
  EXPECT_EQ(door->isOpen, c.roomDoorOpen);
  // Three things must agree on a door: isOpen, door2 shown while open, and the box collider off
  // while open. A collider left on would block an open doorway.
  EXPECT_EQ(door->door2->activeSelf(), c.roomDoorOpen);
  EXPECT_EQ(door->object->get<kf::BoxCollider>()->enabled, !c.roomDoorOpen);
  EXPECT_EQ(super->isOpen, c.superDoorOpen);
  // A door that is open from the start must not store progress as one opened by a key does, or
  // loading chapter 9 would rewrite the save.
  EXPECT_EQ(stored(), c.chapter);
}

INSTANTIATE_TEST_SUITE_P(Chapters, DoorAtLoadTest,
                         ::testing::Values(DoorAtLoad{4, false, false}, DoorAtLoad{5, true, false},
                                           DoorAtLoad{8, true, false}, DoorAtLoad{9, true, true}));

TEST_F(KeyDoorCorpseTest, OnlyAHeroWithAKeyOpensTheDoorAndTheStoryMovesOnToItsChapter) {
  open(4);
  roomDoor* door = on<roomDoor>("Room1/Props/Door");
  // The same collider is used before and after getKey(), so the key is the one difference between
  // the two touches.
  door->onCollisionEnter(heroCollider());
  EXPECT_FALSE(door->isOpen);

  hero().getKey();
  door->onCollisionEnter(heroCollider());
  EXPECT_TRUE(door->isOpen);
  // Opening uses the key up: both the flag and the key shown in his hands go. The chapter then
  // moves from 4 to 5, in the running game and in the save.
  EXPECT_FALSE(hero().key);
  EXPECT_FALSE(hero().myKey->activeSelf());
  EXPECT_FALSE(door->object->get<kf::BoxCollider>()->enabled);
  EXPECT_TRUE(roomScr::instance->sDoor->isPlaying());
  EXPECT_EQ(roomScr::progress, 5);
  EXPECT_EQ(stored(), 5);
}

TEST_F(KeyDoorCorpseTest, TheSuperKeyDoorIgnoresKeysAndClosesAgainOnARefresh) {
  open(4);
  roomDoor* door = on<roomDoor>("SuperDoor");
  hero().getKey();
  door->onCollisionEnter(heroCollider());
  EXPECT_FALSE(door->isOpen);
  // A refused key must stay with the hero, who still needs it for the ordinary door.
  EXPECT_TRUE(hero().key);

  // A bare object with the tag "super" and a box collider is enough to open this door; no key
  // script or character is involved.
  kf::Object* super = engine.createObject("SuperKey");
  super->tag = "super";
  door->onCollisionEnter(super->add<kf::BoxCollider>());
  EXPECT_TRUE(door->isOpen);
  EXPECT_EQ(stored(), 4);  // it moves no story on

  door->refresh();
  EXPECT_FALSE(door->isOpen);
  EXPECT_TRUE(door->door1->activeSelf());
  EXPECT_TRUE(door->object->get<kf::BoxCollider>()->enabled);
  // A second refresh on a closed door shows that refresh() sets the closed state and does not
  // toggle it.
  door->refresh();
  EXPECT_FALSE(door->isOpen);
}

TEST_F(KeyDoorCorpseTest, ACorpseLostBelowTheWorldIsPutAwayAtTheOriginAndAtRest) {
  open(4);
  kf::Object* corpse = find("Corpse");
  corpse->setActive(true);
  EXPECT_TRUE(CorpseScr::isShow);
  // At -29 the corpse stays and at -30.5 it is put away, so the limit lies between the two
  // heights.
  corpse->setPosition(kf::Vec3(3, -29, 0));
  frame();
  EXPECT_TRUE(corpse->activeSelf());
  corpse->setPosition(kf::Vec3(3, -30.5f, 0));
  corpse->get<kf::Rigidbody>()->setVelocity({0, -20});
  frame();
  EXPECT_FALSE(corpse->activeSelf());
  EXPECT_FALSE(CorpseScr::isShow);
  EXPECT_FLOAT_EQ(corpse->position().x, 0);
  EXPECT_FLOAT_EQ(corpse->position().y, 0);
  // Switched on again before the speed is read: a corpse shown later must not go on with the fall
  // of -20 it had when it was lost.
  corpse->setActive(true);
  EXPECT_FLOAT_EQ(corpse->get<kf::Rigidbody>()->velocity().y, 0);
}

}  // namespace
