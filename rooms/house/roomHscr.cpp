/*
 * Runs the house from the gravestone puzzle to the walk the hero and the girl make through its
 * sections. Until she is back, dateCheck compares the device's year with the stored one, and an
 * earlier year moves the story to chapter 20. After that update tests the pair against the current
 * threshold every frame; next hands the new chapter to the director and starts a fade, which calls
 * arrange once the screen is black. These steps share `roomScr::progress`, which is already the
 * new chapter while the fade runs, and `perehod`, which holds back further thresholds until the
 * fade ends.
 */
#include "rooms/house/roomHscr.h"

#include <cmath>
#include <string>

#include "core/AwayPause.h"
#include "core/Keys.h"
#include "core/MyConst.h"
#include "core/SceneOps.h"
#include "core/Sound.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "rooms/last/roomLscr.h"
#include "rooms/props/puzzle/doItScr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/girlScr.h"
#include "story/roomCamera.h"
#include "story/roomScr.h"

namespace {

PlayerScr* hero() { return kf::alive(PlayerScr::instance) ? PlayerScr::instance : nullptr; }

// Prefers the girl set in the scene and falls back to the live instance when that object is gone
// or carries no girlScr. The result can still be null, so callers test it.
girlScr* girlOf(kf::Object* girl) {
  if (kf::alive(girl))
    if (auto* g = girl->get<girlScr>()) return g;
  return kf::alive(girlScr::instance) ? girlScr::instance : nullptr;
}

RoomUI* ui() { return kf::alive(RoomUI::instance) ? RoomUI::instance : nullptr; }

void stopped(kf::Rigidbody* rb) {
  if (kf::alive(rb)) rb->setVelocity({0, 0});
}

int deviceYear() { return kf::Engine::get().device.now().year; }

}  // namespace

kf::Object* roomHscr::girlObject() const {
  girlScr* g = girlOf(girl);
  return g ? g->object : nullptr;
}

void roomHscr::awake() {
  instance = this;
  stages::add(StageId::House, this, this);
  // The hook captures nothing and looks `instance` up when called, so it does nothing once the
  // house is gone.
  doItScr::leaveHouse = [] {
    if (kf::alive(instance)) instance->leaveHouse();
  };
}

void roomHscr::onDestroy() {
  stages::remove(StageId::House, this);
  // If another house has already taken over `instance`, the hook serves that one and must stay.
  if (instance != this) return;
  instance = nullptr;
  doItScr::leaveHouse = nullptr;
}

void roomHscr::layOut(int chapter, Cell cell) {
  if (cell == Cell::First) {
    // Chapter 21 turns to night before the hero is placed; 22 to 26 show their section first.
    kf::Object* section[] = {h2, h3, h4, h5, h6};
    if (chapter == 21) toNight();
    // The range test keeps the index within 0 to 4: chapter 24 gives index 2, which is h4.
    if (chapter >= 22 && chapter <= 26) setActive(section[chapter - 22], true);
    return;
  }
  // Every cell but First gets here. The calls only set states, so running them for several cells
  // of one row changes nothing more.
  if (chapter == 19 || chapter == 20) toNight();
  if (chapter == 21 || chapter == 22) setActive(girlImage, false);
  // The girl takes the key after this (the director's part of the row).
  if (chapter == 23 && MyConst::isKeyOn23 == 2) setActive(keyOn23, false);
}

void roomHscr::onEnable() {
  const int p = roomScr::progress;
  if (p >= 17 && p <= 19) dateCheck();
  // Progress is read again instead of using `p`, because dateCheck may just have moved the chapter
  // to 20.
  if (roomScr::progress >= 20) {
    setActive(girlImage, false);
    setActive(text20, true);
  }
  // Opened at a later section: the first one and the night view are behind it.
  if (roomScr::progress >= 22) {
    setActive(h0, false);
    setActive(vNight, false);
  }
}

void roomHscr::start() {
  if (roomScr::progress >= 20) setActive(girlObject(), true);
}

// With the house off, update no longer sets the group, so the boxes are given back here.
void roomHscr::onDisable() { passThrough(false); }

void roomHscr::passThrough(bool on) {
  const int group = on ? kPassThrough : 0;
  kf::Object* bodies[] = {kf::alive(PlayerScr::instance) ? PlayerScr::instance->object : nullptr,
                          girlObject()};
  for (kf::Object* o : bodies) {
    if (!kf::alive(o)) continue;
    // The character's own box; the riding platform on his head keeps group 0 and so meets her.
    if (auto* box = o->get<kf::BoxCollider>(); box && box->group != group) {
      box->group = group;
      box->rebuild();
    }
  }
}

// The argument is ignored, so losing focus runs the check as well as gaining it. If the date has
// not moved, that only writes the same inscription again.
void roomHscr::onFocus(bool) {
  if (roomScr::progress != 19) return;
  AwayPause::claim();  // the trip to the date settings is this chapter's move: nothing pauses
  dateCheck();
}

// With 2000 recorded, a device year of 2000 or 2001 keeps the stone as it is, and 1999 brings her
// back. The chapter is not tested here: solving the puzzle stores year 0, and a later call would
// record a new year, so onEnable and onFocus call this only up to chapter 19.
void roomHscr::dateCheck() {
  const std::string rip = kRip;
  year = readKey(Keys::year, 0);
  const int now = deviceYear();
  if (year == 0) {
    year = now;
    if (text1) text1->text = rip + std::to_string(year);
    writeKey(Keys::year, year);
    return;
  }
  if (now >= year) {
    if (text1) text1->text = rip + std::to_string(year);
    return;
  }
  // The clock went back past the year on the stone: she was never dead.
  setActive(girlImage, false);
  setActive(text20, true);
  if (text1) text1->text.clear();
  // The stone's year goes with the chapter it solves, in one write: a kill between two writes
  // would bring back chapter 19 with no year and ask for the solved puzzle again.
  writeKeys({{Keys::year, 0}, {Keys::progress, 20}});
  setActive(text21, true);
  if (RoomUI* u = ui()) {
    setActive(u->b_change, true);
    setActive(u->b_restart, true);
  }
  if (kf::alive(roomScr::instance)) roomScr::instance->plus(20);
  if (kf::Object* g = girlObject()) {
    g->setActive(true);
    g->setPosition(kf::Vec3(kGirlUp.x, kGirlUp.y, 0));
  }
}

void roomHscr::toNight() {
  setActive(vNight, true);
  // leaveHouse uses this to choose which view to turn off.
  isDay = false;
}

void roomHscr::toDay() {
  setActive(vDay, true);
  isDay = true;
}

void roomHscr::leaveHouse() {
  // From chapter 19 on the door only makes its refusing sound; before that the hero and the camera
  // are moved out at once, without a fade.
  if (roomScr::progress >= 19) {
    playIfSoundOn(sCls);
    return;
  }
  playIfSoundOn(sOpn);
  if (PlayerScr* p = hero()) p->Set(61.3f, 19);
  if (kf::alive(roomCamera::instance))
    roomCamera::instance->tr->setPosition({roomCamera::kRoom5X, roomCamera::kRoom5Y, -10});
  setActive(isDay ? vDay : vNight, false);
}

// Both must be strictly past the line: in chapter 20, x 17 and x 15 do not end it. Chapters 21 and
// 26 end by going down, so they test y.
bool roomHscr::bothPast(int chapter, kf::Vec2 a, kf::Vec2 b) {
  switch (chapter) {
    case 20:
      return a.x > 16 && b.x > 16;
    case 21:
      return a.y < -4 && b.y < -4;
    case 22:
      return a.x > 59.5f && b.x > 59.5f;
    case 23:
      return a.x > 78.3f && b.x > 78.3f;
    case 24:
      return a.x > 105 && b.x > 105;
    case 25:
      return a.x > 128 && b.x > 128;
    case 26:
      return a.y < -5 && b.y < -5;
    default:
      return false;
  }
}

void roomHscr::next(int chapter) {
  // The director moves on before the fade starts, since fade passes `roomScr::progress` to
  // arrange.
  if (kf::alive(roomScr::instance)) roomScr::instance->plus(chapter);
  if (chapter == 21) return;  // still the first section: no fade
  perehod = 1;
  alp = 0;
  // The last room is switched on as the screen starts to darken, so it is already there when
  // arrange places the pair in it.
  if (chapter == 27) {
    if (roomScr* d = roomScr::instance; kf::alive(d) && d->floors.size() > 4)
      setActive(d->floors[4], true);
    if (roomLscr* last = roomLscr::instance; kf::alive(last) && !last->rooms.empty())
      setActive(last->rooms[0], true);
  }
  if (RoomUI* u = ui()) setActive(u->black, true);
}

void roomHscr::update() {
  const int p = roomScr::progress;
  passThrough(p >= 20 && p <= 26);
  PlayerScr* h = hero();
  girlScr* g = girlOf(girl);
  // A threshold is looked at only between fades: the one just crossed is laid out first.
  if (perehod == 0 && h && g && g->object->activeInHierarchy() &&
      bothPast(p, h->object->position().xy(), g->object->position().xy()))
    next(p + 1);
  // Progress is read again because next may have changed it above. During a fade the pit view is
  // left alone, as arrange sets the camera then.
  if (roomScr::progress == 26 && perehod == 0 && h) showPit(h->object->position().y < kPit26);
  if (roomScr::progress == 21 && h && h->object->position().y < -4 && text2) {
    const std::string& said = LocScr::getText(kCaption21);
    if (text2->text != said) text2->text = said;
  }
  fade();
}

void roomHscr::showPit(bool down) {
  roomCamera* cam = kf::alive(roomCamera::instance) ? roomCamera::instance : nullptr;
  if (!cam) return;
  const kf::Camera* view = cam->object->get<kf::Camera>();
  // The camera's centre is half a screen above the bottom edge: an orthographicSize of 5 gives y
  // -9.2 + 5 = -4.2.
  const kf::Vec2 want{kCam26.x, down && view ? kPitBottom26 + view->orthographicSize : kCam26.y};
  // A moving camera is judged by its destination, not its position; otherwise the move would be
  // ordered again on every frame of the way.
  const kf::Vec3 aim = cam->isMove ? cam->vec : cam->tr->position();
  if (std::fabs(aim.x - want.x) > 1e-4f || std::fabs(aim.y - want.y) > 1e-4f)
    cam->moveToId2(want.x, want.y);
}

// Advances one step per frame. Darkening and clearing take about 26 frames each at 0.04 a step,
// and the hold lasts 21, since the count must exceed 20.
void roomHscr::fade() {
  RoomUI* u = ui();
  auto black = [u](float a) {
    if (u) u->setBlackAlp(a);
  };
  switch (perehod) {
    case 1:
      alp += kFadeStep;
      black(alp);
      if (alp > 1) {
        perehod = 2;
        black(1);
        alp = 0;
      }
      break;
    case 2:
      alp += 1;
      if (alp > kHoldFrames) {
        perehod = 3;
        // `alp` counted frames during the hold; it becomes an alpha again, starting from full
        // black.
        alp = 1;
        arrange(roomScr::progress);
      }
      break;
    case 3:
      alp -= kFadeStep;
      if (alp < 0) {
        perehod = 0;
        alp = 0;
        black(0);
        if (u) setActive(u->black, false);
        if (roomScr::progress == 27) {
          passThrough(false);
          // The group goes off only after the last clearing step, because this script's own update
          // drives the fade and the screen would otherwise stay dark.
          object->setActive(false);
        }
      } else {
        black(alp);
      }
      break;
    default:
      break;
  }
}

void roomHscr::arrange(int chapter) {
  PlayerScr* h = hero();
  girlScr* g = girlOf(girl);
  auto place = [&](kf::Vec2 hp, kf::Vec2 gp, bool stop, bool girlLeft) {
    if (h) {
      h->Set(hp.x, hp.y);
      // Clears the speed carried over from the section before. Chapter 22 passes false, so there
      // both keep their motion.
      if (stop) {
        stopped(h->body.rb);
        h->goStop();
      }
    }
    if (g) {
      g->Set(gp.x, gp.y);
      if (stop) {
        stopped(g->body.rb);
        g->goStop();
      }
      // In chapters 24 to 26 she is placed to the right of the hero, so turning left makes her
      // face him.
      if (girlLeft) g->lookOnLeft();
    }
  };
  auto camera = [](float x, float y) {
    if (kf::alive(roomScr::instance)) roomScr::instance->SetCam(x, y);
  };
  // The hero takes the pad back where the section asks for him first.
  auto heroSteers = [] {
    if (!roomScr::isBoy)
      if (RoomUI* u = ui()) u->clkChange();
  };
  switch (chapter) {
    case 22:
      setActive(h2, true);
      setActive(h0, false);
      setActive(vNight, false);
      place({48, 0}, {47, 0}, false, false);
      camera(51.5f, 0);
      break;
    case 23:
      setActive(h2, false);
      setActive(h3, true);
      place({63, 1.5f}, {63, -1}, true, false);
      camera(70, 0);
      break;
    case 24:
      setActive(h3, false);
      setActive(h4, true);
      place({92, -0.4f}, {103, -0.4f}, true, true);
      camera(97, 0);
      heroSteers();
      break;
    case 25:
      setActive(h4, false);
      setActive(h5, true);
      place({114, -2.4f}, {126, -2.4f}, true, true);
      // This height follows the screen: if SCR_H * pY is 10, the camera sits at y -5.
      camera(120, -0.5f * MyConst::SCR_H * MyConst::pY);
      heroSteers();
      break;
    case 26:
      setActive(h5, false);
      setActive(h6, true);
      place({134, -1.6f}, {136, -1.6f}, true, true);
      camera(141, 0);
      heroSteers();
      break;
    case 27:
      setActive(h5, false);
      setActive(h6, true);
      place({79.5f, -1.7f}, {78.5f, -1.7f}, true, false);
      camera(80, 0);
      break;
    default:
      break;
  }
}

// The strings are the names by which content and scripts reach these members, so a renamed string
// must be changed wherever it is used.
KF_REGISTER(roomHscr) {
  c.field("vDay", &roomHscr::vDay);
  c.field("vNight", &roomHscr::vNight);
  c.field("h0", &roomHscr::h0);
  c.field("h2", &roomHscr::h2);
  c.field("h3", &roomHscr::h3);
  c.field("h4", &roomHscr::h4);
  c.field("h5", &roomHscr::h5);
  c.field("h6", &roomHscr::h6);
  c.field("girl", &roomHscr::girl);
  c.field("keyOn23", &roomHscr::keyOn23);
  c.field("girlImage", &roomHscr::girlImage);
  c.field("text20", &roomHscr::text20);
  c.field("text21", &roomHscr::text21);
  c.field("text1", &roomHscr::text1);
  c.field("text2", &roomHscr::text2);
  c.field("sCls", &roomHscr::sCls);
  c.field("sOpn", &roomHscr::sOpn);
  c.field("isDay", &roomHscr::isDay);
  c.field("year", &roomHscr::year);
  c.field("perehod", &roomHscr::perehod);
  c.field("alp", &roomHscr::alp);
  // Scripts read what the gravestone says.
  c.custom(
      "inscription",
      [](roomHscr&, const nlohmann::json&, kf::RefContext&) {
        // Content that tries to set the inscription fails with an error; reading it gives the
        // current text, or an empty string without a `text1`.
        throw kf::ContentError("the inscription is written by the house, not by the scene");
      },
      [](roomHscr& r) { return kf::Value(r.text1 ? r.text1->text : std::string()); });
  c.staticField("instance", &roomHscr::instance);
  c.op("toNight", &roomHscr::toNight);
  c.op("toDay", &roomHscr::toDay);
  c.op("leaveHouse", &roomHscr::leaveHouse);
  c.op("dateCheck", &roomHscr::dateCheck);
}
