/*
 * Moves the story on from chapter 15 by the player's acts and takes the hero into the house.
 * update polls for those acts: rub lights the campfire and asks for chapter 16, and a lost focus
 * sets isHome, on which update asks for 17. A flame taken through touchFire follows the finger
 * until detector finds it close to fire2, which starts the rain and the pot's growth. From then on
 * dayGo, called by the sun dial, moves days and hands it to the pot.
 */
#include "rooms/room5/room5scr.h"

#include <string>

#include "core/AwayPause.h"
#include "core/Keys.h"
#include "core/MyConst.h"
#include "core/SceneOps.h"
#include "core/Sound.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "rooms/house/roomHscr.h"
#include "rooms/props/puzzle/doItScr.h"
#include "rooms/room5/gorshokScr.h"
#include "rooms/room5/moonAndSun.h"
#include "story/PlayerScr.h"
#include "story/roomCamera.h"
#include "story/roomScr.h"

namespace {

constexpr int kText27Survive = 27, kText28Warm = 28, kText29Campfire = 29, kText30Hide = 30,
              kText31Think = 31;
constexpr int kHouseFloor = 3, kRoomFloor = 2;
constexpr kf::Vec2 kInHouse{-2.5f, -2.1f};

bool active(kf::Object* o) { return kf::alive(o) && o->activeSelf(); }

void play(kf::AudioSource* s) { playIfSoundOn(s); }

kf::Object* floorGroup(size_t i) {
  roomScr* d = roomScr::instance;
  if (!kf::alive(d) || i >= d->floors.size() || !kf::alive(d->floors[i])) return nullptr;
  return d->floors[i];
}

kf::Input& input() { return kf::Engine::get().input; }

}  // namespace

void room5scr::awake() {
  instance = this;
  stages::add(StageId::Room5, this, this);
  // The hook is static and can outlive this room, so it looks instance up when called instead of
  // capturing this.
  doItScr::enterToHouse = [] {
    if (kf::alive(instance)) instance->enterToHouse();
  };
  auS = object->get<kf::AudioSource>();
  if (kf::alive(text)) tm = text->get<kf::TextMesh>();
  if (roomScr::progress == 15) invoke("setText28", 2);
}

void room5scr::onDestroy() {
  stages::remove(StageId::Room5, this);
  if (instance != this) return;
  instance = nullptr;
  doItScr::enterToHouse = nullptr;
}

void room5scr::layOut(int chapter, Cell cell) {
  if (chapter == 16 && cell == Cell::Last) setText30();
}

void room5scr::start() {
  if (kf::alive(fire)) firevec = fire->localPosition();
  const int p = roomScr::progress;
  if (p == 15) caption(kText27Survive);
  if (p > 15) setActive(fire, true);
  if (p > 16) {
    setActive(home, true);
    caption(kText31Think);
  }
  if (p > 17) setActive(key, false);
  // Comes after the chapter's settings because it overrides them: the fire shown from chapter 16
  // on is hidden again once the rain has come. The day count is not read back, so the pot starts
  // again at day 1, the sprout.
  if (readKey(Keys::fire) == 1) {
    isAlarm = false;
    if (gorshok) gorshok->isOn = true;
    setActive(nofire, true);
    setActive(fire, false);
    days = 1;
    if (gorshok) gorshok->setState(1);
  }
}

void room5scr::onFocus(bool focused) {
  if (!focused && roomScr::progress == 16) {
    isHome = true;
    AwayPause::claim();  // the Home key is this chapter's move: the game does not pause
  }
}

void room5scr::caption(int textId) {
  if (tm) tm->text = LocScr::getText(textId);
}

void room5scr::setText(const std::string& s) {
  if (tm) tm->text = s;
}

void room5scr::setText(int n) { setText(std::to_string(n)); }

void room5scr::setText28() { caption(kText28Warm); }

void room5scr::setText30() {
  // rub calls this on a delay; if home is shown by then, chapter 17's caption is already up and
  // must not be overwritten.
  if (!active(home)) caption(kText30Hide);
}

void room5scr::update() {
  roomScr* director = roomScr::instance;
  if (!kf::alive(director)) return;
  if (roomScr::progress == 16 && isHome) {
    setActive(home, true);
    director->plus(17);
    caption(kText31Think);
  }
  if (roomScr::progress == 15) rub();
  // Stands before the flame is moved or let go below, so it measures where the flame was left last
  // frame, and a flame released in this frame can still count.
  if (isAlarm && roomScr::progress > 15) detector();
  if (isFire && kf::alive(fire)) {
    di += kRiseStep;
    // fireXY is no point but two local heights: the fire rises from its x to its y, half way at di
    // 0.5, and keeps firevec's x and z.
    const float t = std::min(di, 1.0f);
    fire->setLocalPosition({firevec.x, fireXY.x + (fireXY.y - fireXY.x) * t, firevec.z});
    if (di >= 1) {
      isFire = false;
      di = 0;
    }
  }
  if (isTakeFire && kf::alive(fire1)) {
    vec = MyConst::mousePos();
    fire1->setPosition({vec.x, vec.y, 0});
    if (input().pointerReleased()) touchFire(false);
  }
}

// A finger held near the hero for more than kRubSeconds lights the campfire. Only a finger that is
// down rubs: a mouse hovering over him does nothing.
void room5scr::rub() {
  PlayerScr* hero = PlayerScr::instance;
  if (!kf::alive(hero) || !kf::alive(hero->body.tr)) return;
  vec = MyConst::mousePos();
  const bool near = MyConst::dist(hero->body.tr->position(), vec) < kRubRadius;
  if (near && input().pointerHeld()) {
    const float now = kf::Engine::get().time.time;
    // shelf is the time the rub began, 0 meaning none. A frame with the finger up or too far off
    // resets it, so the contact has to be unbroken.
    if (shelf == 0) {
      shelf = now;
    } else if (now - shelf > kRubSeconds) {
      caption(kText29Campfire);
      isFire = true;
      setActive(fire, true);
      roomScr::instance->plus(16);
      invoke("setText30", 2);
      shelf = 0;
    }
  } else {
    shelf = 0;
  }
  if (input().pointerReleased()) shelf = 0;
}

void room5scr::detector() {
  if (!isTakeFire || !kf::alive(fire1) || !kf::alive(fire2)) return;
  if (MyConst::dist(fire1->position(), fire2->position()) >= kDetectorReach) return;
  // update calls this only while isAlarm is set, so clearing it makes the rain a single event; the
  // key written below lets start restore the result.
  isAlarm = false;
  roomScr::sound(Sfx::Alarm);
  if (gorshok) gorshok->isOn = true;
  writeKey(Keys::fire, 1);
  touchFire(false);
  setActive(rain, true);
  setActive(fire, false);
  setActive(nofire, true);
  if (kf::alive(fire1)) {
    fire1->setLocalPosition(kFlameRest);
    fire1->setActive(false);
  }
  // isOn has to be set by now, because dayGo ignores a pot that is not watered. From days 0 this
  // gives 1, the sprout.
  if (days == 0) dayGo(true);
}

void room5scr::touchFire(bool tch) {
  isTakeFire = tch;
  if (!kf::alive(fire1)) return;
  fire1->setLocalPosition(kFlameRest);
  fire1->setActive(tch);
}

void room5scr::dayGo(bool day) {
  if (roomScr::progress < 16) return;
  if (!gorshok || !gorshok->isOn) return;
  // days stays within the pot's four states: a day forwards from 4 leaves 4, a day back from 1
  // leaves 1. The state is applied again even then.
  if (day) {
    if (days <= 3) ++days;
  } else if (days > 1) {
    --days;
  }
  gorshok->setState(days);
}

void room5scr::keyBack() {
  if (!kf::alive(key)) return;
  key->setActive(true);
  key->setLocalPosition(kKeyHome);
}

void room5scr::enterToHouse() {
  PlayerScr* hero = PlayerScr::instance;
  roomScr* director = roomScr::instance;
  if (!kf::alive(hero) || !kf::alive(director)) return;
  // Up to chapter 17 the door uses up the key, and without one it only plays auS; in later
  // chapters it opens without a key.
  if (roomScr::progress <= 17) {
    if (!hero->isKey()) {
      play(auS);
      return;
    }
    hero->removeKey();
  }
  play(portalOpen);
  setActive(floorGroup(kHouseFloor), true);
  // The house runs its date check as it opens: a clock set back past the year on the stone has
  // brought the girl back, and that chapter stands (the night house, as chapter 20 is laid out).
  const bool girlBack = roomScr::progress >= 20;
  const bool night = girlBack || (moonAndSun::instance && moonAndSun::instance->isNight());
  if (roomHscr* house = roomHscr::instance; kf::alive(house)) {
    if (night)
      house->toNight();
    else
      house->toDay();
  }
  if (!girlBack) director->plus(night ? 19 : 18);
  hero->Set(kInHouse.x, kInHouse.y);
  director->camVec.x = 0;
  director->camVec.y = 0;
  if (roomCamera::instance) roomCamera::instance->tr->setPosition(kf::Vec3(0, 0, -10));
  // progress is read again here, after plus: from chapter 19 on this room's floor is switched off,
  // below that it stays on while the hero is in the house.
  if (roomScr::progress >= 19) setActive(floorGroup(kRoomFloor), false);
}

KF_REGISTER(room5scr) {
  c.field("text", &room5scr::text);
  c.field("fire", &room5scr::fire);
  c.field("home", &room5scr::home);
  c.field("fire1", &room5scr::fire1);
  c.field("fire2", &room5scr::fire2);
  c.field("rain", &room5scr::rain);
  c.field("nofire", &room5scr::nofire);
  c.field("key", &room5scr::key);
  c.field("sunset", &room5scr::sunset);
  c.field("gorshok", &room5scr::gorshok);
  c.field("fireXY", &room5scr::fireXY);
  c.field("portalOpen", &room5scr::portalOpen);
  c.field("auS", &room5scr::auS);
  c.field("tm", &room5scr::tm);
  c.field("isHome", &room5scr::isHome);
  c.field("isAlarm", &room5scr::isAlarm);
  c.field("shelf", &room5scr::shelf);
  c.field("vec", &room5scr::vec);
  c.field("firevec", &room5scr::firevec);
  c.field("isFire", &room5scr::isFire);
  c.field("di", &room5scr::di);
  c.field("isTakeFire", &room5scr::isTakeFire);
  c.field("days", &room5scr::days);
  // Read only: reading gives the text on tm, or an empty string without one, and a scene that
  // tries to set it fails with a ContentError.
  c.custom(
      "caption",
      [](room5scr&, const nlohmann::json&, kf::RefContext&) {
        throw kf::ContentError("the caption is written by the room, not by the scene");
      },
      [](room5scr& r) { return kf::Value(r.tm ? r.tm->text : std::string()); });
  c.staticField("instance", &room5scr::instance);
  c.op("enterToHouse", &room5scr::enterToHouse);
  c.op("touchFire", &room5scr::touchFire);
  c.op("dayGo", &room5scr::dayGo);
  c.op("keyBack", &room5scr::keyBack);
  c.op("setText28", &room5scr::setText28);
  c.op("setText30", &room5scr::setText30);
  c.op("setAlarm", &room5scr::setAlarm);
  c.op<const std::string&>("setText", &room5scr::setText);
  c.op<int>("setText", &room5scr::setText);
}
