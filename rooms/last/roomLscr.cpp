#include "rooms/last/roomLscr.h"

#include <cmath>
#include <cstddef>

#include "core/Keys.h"
#include "core/SceneOps.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "rooms/last/lastRules.h"
#include "rooms/props/puzzle/door2scr.h"
#include "rooms/reset/refreshScr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/girlScr.h"
#include "story/roomCamera.h"
#include "story/roomScr.h"

namespace {

constexpr int kStoryScene = 1;
constexpr int kHappyEndScene = 2;
constexpr int kLastFloor = 4;
constexpr int kFirstFloor = 0;  // the first room's floor group
// The captions of the last door, the breaking pad and the floating hero (chapters 31 to 33).
constexpr int kText31 = 49, kText32 = 50, kText33 = 51;
// Where the secret brings the girl out, and where buttonL goes (local, under the room's parent).
constexpr kf::Vec3 kGirlInPit{85, -10, 0};
constexpr kf::Vec3 kButtonLInPit{167, -11.5f, 0};
// The old corpse stays on the ledge's near end until the story is well on.
constexpr float kCorpseMaxX = 156.5f;
constexpr kf::Vec3 kCorpseHome{155.65f, 1, 0};
// The pit below the secret: the camera that shows it (the first chapters' camera stops short).
constexpr float kPitTop = -5.25f, kPitLeft = 82;
constexpr float kPitCamX = 92, kPitCamY = -10.5f;

PlayerScr* hero() {
  PlayerScr* p = PlayerScr::instance;
  return kf::alive(p) && p->awoken && p->body.tr ? p : nullptr;
}

bool on(const kf::Object* o) { return kf::alive(o) && o->activeSelf(); }

RoomUI* ui() { return kf::alive(RoomUI::instance) ? RoomUI::instance : nullptr; }

kf::Object* floorGroup(size_t i) {
  roomScr* d = roomScr::instance;
  if (!kf::alive(d) || d->floors.size() <= i) return nullptr;
  return kf::alive(d->floors[i]) ? d->floors[i] : nullptr;
}

kf::Object* stretch() { return floorGroup(kLastFloor); }

void setDoorY(kf::Object* door, float y) {
  if (!kf::alive(door)) return;
  kf::Vec3 l = door->localPosition();
  door->setLocalPosition({l.x, y, l.z});
}

}  // namespace

void roomLscr::awake() {
  instance = this;
  stages::add(StageId::Last, this, this);
  if (!platformName.empty() && !kf::alive(platform)) {
    platform = engine().findTemplate(platformName);
    if (!platform) kf::log::error("roomLscr: no template " + platformName + " for its platforms");
  }
  if (kf::alive(corpse)) brb = corpse->get<kf::Rigidbody>();
}

void roomLscr::onDestroy() {
  if (instance == this) instance = nullptr;
  stages::remove(StageId::Last, this);
  if (camTaken_) roomScr::isAuto = true;
}

void roomLscr::layOut(int chapter, Cell cell) {
  if (cell != Cell::Last || chapter < 32 || chapter > 34) return;
  if (kf::alive(lastDoor)) lastDoor->setLocalPosition(kf::Vec3(lastDoor->localPosition().x, 3, 7));
  // Chapter 34 is steered under the gradient the room shows when the hero floats into it.
  if (chapter == 34 && kf::alive(grad)) grad->setActive(true);
}

void roomLscr::start() {
  const int p = roomScr::progress;
  if (p <= 9) setActive(black, false);
  // The barrier that standing still takes away belongs to the walk back; walking right in the
  // first chapters the hill is open.
  if (p <= 26) setActive(platform30, false);
  if (kf::alive(corpse)) brb = corpse->get<kf::Rigidbody>();
  if (!refr) refr = refreshScr::instance;
  // Chapter 27 on: its props are there, whether the house brought the hero or the menu did.
  if (p >= 27 && !rooms.empty()) setActive(rooms[0], true);
  for (kf::Object* c : walkCaptions) setActive(c, p <= 6);
}

bool roomLscr::stretchOn() const {
  kf::Object* s = stretch();
  return s && s->activeInHierarchy();
}

// The stretch has just come on: late in the story, its props go back where they start.
void roomLscr::stretchShown() {
  if (roomScr::progress > 10) {
    refreshScr* r = kf::alive(refr) ? refr : refreshScr::instance;
    if (kf::alive(r)) r->refresh(1);
  }
}

void roomLscr::setChapter(int chapter) {
  if (kf::alive(roomScr::instance))
    roomScr::instance->plus(chapter);
  else
    roomScr::progress = chapter;
}

void roomLscr::update() {
  PlayerScr* h = hero();
  if (!h) return;
  const float now = engine().time.time;
  pp = h->body.tr->position();
  if (roomScr::progress == 35) {
    // Chapter 35 is laid out as the first room, the stretch off: the wait runs all the same.
    loop(now);
    return;
  }
  if (!stretchOn()) {
    stretchWasOn_ = false;
    return;
  }
  if (!stretchWasOn_) {
    stretchWasOn_ = true;
    stretchShown();
  }
  const int p = roomScr::progress;
  // The walk back meets the last door closed and chapter 30's barrier standing; the first
  // chapters find the door up and the barrier gone, the way right free. Reached without a reload
  // (through the house), the barrier those chapters took away is put back here.
  if (p != doorFor_) {
    if (p >= 27 && p <= 31 && (doorFor_ < 27 || doorFor_ > 31)) {
      setDoorY(lastDoor, lastRoom::kDoorClosed);
      flagL = false;
      if (p <= 30) {
        setActive(platform30, true);
        flag30 = false;
      }
    }
    for (kf::Object* c : walkCaptions) setActive(c, p <= 6);
    if (p >= 27 && !rooms.empty()) setActive(rooms[0], true);
    doorFor_ = p;
  }

  platforms(now);
  gravityRoom();
  standStill(now);
  lastDoorUp(now);
  steer();
  walkBack();
  captions();
  if (roomScr::progress <= 9 && kf::alive(corpse) && corpse->localPosition().x > kCorpseMaxX) {
    corpse->setLocalPosition(kCorpseHome);
    if (brb) brb->setVelocity({0, 0});
  }
  if (pp.y < -7.5f)
    if (RoomUI* u = ui(); u && !on(u->b_change)) u->setMode(4);
  secret();
  pitCamera();
  happyEnd();
}

void roomLscr::platforms(float now) {
  const int p = roomScr::progress;
  if ((p < 9 || p == 28) && pp.x > 56 && pp.x < 72) {
    kf::Input& in = engine().input;
    kf::Camera* cam = engine().mainCamera();
    if (in.pointerHeld() && cam) {
      const kf::Vec2 w = cam->screenToWorld(in.pointer());
      vec = {lastRoom::platformX(w.x), w.y, 0};
      if (!flag && kf::alive(platform)) {
        engine().instantiate(platform, vec, stretch());
        flag = true;
        time = now;
      }
    }
  }
  if (flag && now - time > lastRoom::kPlatformEvery) flag = false;
}

void roomLscr::gravityRoom() {
  if (!kf::alive(gr)) return;
  PlayerScr* h = hero();
  if (pp.x > kGravityFrom && pp.x < kGravityTo) {
    setActive(gr, true);
    return;
  }
  if (!gr->activeSelf()) return;
  gr->setActive(false);
  if (h->cf) h->cf->force = {0, 0};
  if (h->body.gameSide != 0) {
    // Out of the turned room he stands up at rest, whole on the screen he stepped into: what
    // moves him from here on is the player's (a push out of the doorway would slide him on over
    // the frictionless floor, up to the barrier, before the count of chapter 30 could begin).
    if (kf::alive(h->body.rb)) h->body.rb->setVelocity({0, 0});
    if (pp.x < 50 && pp.x > kGravityFrom - kStepIn) h->SetX(kGravityFrom - kStepIn);
    if (pp.x >= 50 && pp.x < kGravityTo + kStepIn) h->SetX(kGravityTo + kStepIn);
    h->turnTo(0);
  }
}

void roomLscr::standStill(float now) {
  if (!(pp.x > 24 && pp.x < 40)) return;
  PlayerScr* h = hero();
  const float speed = kf::alive(h->body.rb) ? h->body.rb->velocity().length() : 0;
  if (speed < 0.1f) {
    if (!flag30) {
      time30 = now;
      flag30 = true;
    } else if (now - time30 > lastRoom::kStillFor) {
      setActive(platform30, false);
    }
  } else {
    flag30 = false;
  }
}

void roomLscr::lastDoorUp(float now) {
  const int p = roomScr::progress;
  if (!((p < 9 || p == 31) && !flagL && pp.x > -8 && pp.x < 24)) return;
  RoomUI* u = ui();
  if (!u || !(u->isL && u->isR)) {
    timeL = 0;
    return;
  }
  if (timeL == 0) timeL = now > 0 ? now : 1e-6f;
  if (now - timeL <= lastRoom::kArrowsFor || !kf::alive(lastDoor)) return;
  float y = lastDoor->localPosition().y;
  if (y < lastRoom::kDoorUp) {
    y += lastRoom::kDoorSpeed * engine().time.deltaTime;
    setDoorY(lastDoor, y);
  }
  if (lastDoor->localPosition().y >= lastRoom::kDoorUp) {
    flagL = true;
    if (p == 31) setChapter(32);
  }
}

void roomLscr::steer() {
  PlayerScr* h = hero();
  const int p = roomScr::progress;
  if ((p == 31 || p == 32) && pp.x < 11) h->SetX(11);
  if (p != 33 && p != 34) return;
  vec = engine().input.acceleration();
  vec2 = p == 33 ? lastRoom::float33(vec) : lastRoom::float34(vec, pp.y);
  if (kf::alive(h->body.rb)) h->body.rb->setVelocity(vec2);
  if (p == 33 && pp.x < 8) {
    setChapter(34);
    setActive(grad, true);
  } else if (p == 34 && pp.x <= 0) {
    setChapter(35);
    setActive(grad, false);
    h->Set(0, 0);
    if (kf::alive(h->body.rb)) h->body.rb->setVelocity({0, 0});
    time = 0;
    // He is back on the spot where the story began: the first room is under him for the wait.
    // Not before: floating in low over its step he would be caught on the step's face.
    setActive(floorGroup(kFirstFloor), true);
  }
}

void roomLscr::walkBack() {
  int p = roomScr::progress;
  if (p == 27) {
    if (pp.x < 72) {
      setChapter(28);
      if (RoomUI* u = ui()) u->setMode(3);
    }
    if (pp.y > 0.5f && pp.x < 76) setActive(gbText, true);
  }
  p = roomScr::progress;
  const int next = lastRoom::walkBack(p, pp.x);
  if (next != p) setChapter(next);
}

void roomLscr::loop(float now) {
  if (time2 == 0) time2 = now > 0 ? now : 1e-6f;
  if (now - time2 <= lastRoom::kLoopAfter) return;
  time2 = 0;
  setDoorY(lastDoor, lastRoom::kDoorClosed);
  if (RoomUI* u = ui()) u->clear();
  setActive(black, false);
  time = time30 = timeL = 0;
  flag = flag30 = flagL = false;
  if (kf::alive(girl)) setActive(girl->object, false);
  // The next pass begins from the scene as the first one did: every room's puzzle as it was
  // before it was solved (room 4's light unmeasured, the super key where it hangs).
  writeKeys({{Keys::progress, 0}, {Keys::year, 0}, {Keys::fire, 0}});
  roomScr::progress = 0;
  engine().loadScene(kStoryScene);
}

void roomLscr::captions() {
  const int p = roomScr::progress;
  if (!lastText || p == captionFor_) return;
  captionFor_ = p;
  const int id = p == 31 ? kText31 : p == 32 ? kText32 : p == 33 ? kText33 : -1;
  if (id < 0) return;
  const std::string& s = LocScr::getText(id);
  if (lastText->text != s) lastText->text = s;
}

void roomLscr::secret() {
  if (!lastRoom::secretArms(roomScr::progress, pp.xy())) return;
  if (kf::alive(roomScr::instance) && kf::alive(roomScr::instance->music) &&
      roomScr::instance->music->isPlaying())
    roomScr::instance->music->stop();
  if (kf::alive(girl) && !girl->object->activeSelf()) {
    girl->object->setActive(true);
    girl->object->setPosition(kGirlInPit);
    if (kf::alive(girl->body.rb)) girl->body.rb->setVelocity({0, 0});
    if (kf::alive(buttonL)) buttonL->setLocalPosition(kButtonLInPit);
  }
  if (RoomUI* u = ui(); u && !u->lastestLevel) u->lastestLevel = true;
}

// Below the secret the first chapters' camera would stop a screen short of the pit; while the hero
// is down there the camera shows the whole of it.
void roomLscr::pitCamera() {
  roomCamera* cam = roomCamera::instance;
  if (!cam) return;
  const bool inPit = pp.x > kPitLeft && pp.y < kPitTop;
  if (inPit && !camTaken_) {
    camTaken_ = true;
    roomScr::isAuto = false;
    cam->moveToId2(kPitCamX, kPitCamY);
  } else if (!inPit && camTaken_) {
    camTaken_ = false;
    roomScr::isAuto = true;
  }
}

void roomLscr::happyEnd() {
  if (!flagEnd && kf::alive(girl) && girl->object->activeInHierarchy() &&
      lastRoom::happyEnding(pp.xy(), girl->object->position().x)) {
    flagEnd = true;
    if (RoomUI* u = ui()) setActive(u->black, true);
  }
  if (!flagEnd || roomScr::progress == 26) return;
  alp = std::min(alp + 0.04f, 1.0f);
  if (RoomUI* u = ui()) u->setBlackAlp(alp);
  if (alp >= 1 && !flagRest) {
    flagRest = true;
    invoke("restartGame", 1);
  }
}

void roomLscr::part32done() {
  setChapter(33);
  if (PlayerScr* h = hero(); h && kf::alive(h->body.rb)) h->body.rb->setGravityScale(0);
}

void roomLscr::restartGame() {
  flagEnd = false;
  writeKeys({{Keys::year, 0}, {Keys::fire, 0}});
  engine().loadScene(kHappyEndScene);
}

void roomLscr::lldooropen() {
  if (kf::alive(lastestDoor)) lastestDoor->goUp();
}

KF_REGISTER(roomLscr) {
  c.field("lastText", &roomLscr::lastText);
  // The platform is named by its template; reading it back gives the template itself.
  c.custom(
      "platform",
      [](roomLscr& r, const nlohmann::json& j, kf::RefContext&) {
        if (!j.is_string()) throw kf::ContentError("expected the name of a template");
        r.platformName = j.get<std::string>();
      },
      [](roomLscr& r) { return kf::Value(r.platformName); });
  c.field("corpse", &roomLscr::corpse);
  c.field("gr", &roomLscr::gr);
  c.field("platform30", &roomLscr::platform30);
  c.field("lastDoor", &roomLscr::lastDoor);
  c.field("black", &roomLscr::black);
  c.field("gbText", &roomLscr::gbText);
  c.field("girl", &roomLscr::girl);
  c.field("grad", &roomLscr::grad);
  c.field("buttonL", &roomLscr::buttonL);
  c.field("rooms", &roomLscr::rooms);
  c.field("lastestDoor", &roomLscr::lastestDoor);
  c.field("vec2", &roomLscr::vec2);
  c.field("vec", &roomLscr::vec);
  c.field("pp", &roomLscr::pp);
  c.field("flag", &roomLscr::flag);
  c.field("flag30", &roomLscr::flag30);
  c.field("time", &roomLscr::time);
  c.field("time2", &roomLscr::time2);
  c.field("refr", &roomLscr::refr);
  c.field("flagL", &roomLscr::flagL);
  c.field("flagLastLevel", &roomLscr::flagLastLevel);
  c.field("brb", &roomLscr::brb);
  c.field("flagRest", &roomLscr::flagRest);
  c.field("alp", &roomLscr::alp);
  c.field("flagEnd", &roomLscr::flagEnd);
  c.field("time30", &roomLscr::time30);
  c.field("timeL", &roomLscr::timeL);
  c.field("walkCaptions", &roomLscr::walkCaptions);
  c.staticField("instance", &roomLscr::instance);
  c.op("part32done", &roomLscr::part32done);
  c.op("restartGame", &roomLscr::restartGame);
  c.op("lldooropen", &roomLscr::lldooropen);
}
