#include "rooms/room23/room3scr.h"

#include <algorithm>

#include "core/MyConst.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "rooms/props/puzzle/gameButtonScr.h"
#include "rooms/room4/room4scr.h"
#include "story/CorpseScr.h"
#include "story/PlayerScr.h"
#include "story/roomScr.h"

namespace {

constexpr int kRoom = 2;  // the director's room index of room 3
constexpr size_t kFirstRoom = 0, kStretch = 4;

kf::Object* heroObject() {
  PlayerScr* p = PlayerScr::instance;
  return kf::alive(p) ? p->object : nullptr;
}

}  // namespace

void room3scr::awake() {
  instance = this;
  if (button) gbs = button->get<gameButtonScr>();
  if (text) tm = text->get<kf::TextMesh>();
}

void room3scr::start() {
  vec1 = {-17.3f, 3.58f, 0};
  vec2 = {-17.3f, 12.58f, 0};
  if (tm) {
    tm->sortingOrder = 8;
    tm->text = LocScr::getText(kCaption);
  }
  // A story loaded past this room starts with the lift up: room 4's first floor.
  if (pastRoom() && kf::alive(lift)) lift->setLocalPosition(vec2);
}

void room3scr::onDestroy() {
  if (instance == this) instance = nullptr;
}

void room3scr::setText(const std::string& str) {
  if (tm) tm->text = str;
}

bool room3scr::pastRoom() const { return roomScr::progress > 6; }

void room3scr::update() {
  kf::Input& in = kf::Engine::get().input;
  kf::Object* hero = heroObject();
  auto* box = kf::alive(key) ? key->get<kf::BoxCollider>() : nullptr;
  if (roomScr::nowRoom == kRoom && hero) {
    if (hero->position().y > kKeyTooHigh && box && box->isTrigger) {
      release();
      return;
    }
    if (in.pointerPressed() && PlayerScr::instance->key && kf::alive(key)) {
      const kf::Vec3 at = MyConst::mousePos();
      const kf::Vec3 h = hero->position();
      if (MyConst::equal(at.x, h.x, kReach) && MyConst::equal(at.y, h.y, kReach)) {
        PlayerScr::instance->removeKey();
        drop = true;
        key->setActive(true);
        key->setRotation(0);
        if (box) box->setTrigger(true);
      }
    }
  }
  if (drop) follow();
  if (in.pointerReleased() && drop) release();
}

// The key sits under the finger, kept on the inner part of the world's picture.
void room3scr::follow() {
  kf::Engine& e = kf::Engine::get();
  kf::Camera* cam = e.mainCamera();
  if (!cam || !kf::alive(key)) return;
  const kf::Rect view = cam->viewport();
  kf::Vec2 px = e.input.pointer();
  px.x = std::clamp(px.x, view.x + kHoldX.x * view.w, view.x + kHoldX.y * view.w);
  px.y = std::clamp(px.y, view.y + kHoldY.x * view.h, view.y + kHoldY.y * view.h);
  const kf::Vec2 w = cam->screenToWorld(px);
  vec3 = {w.x, w.y, 0};
  key->setPosition(vec3);
}

void room3scr::release() {
  drop = false;
  if (!kf::alive(key)) return;
  if (auto* rb = key->get<kf::Rigidbody>()) rb->setVelocity({0, 0});
  if (auto* box = key->get<kf::BoxCollider>()) box->setTrigger(false);
}

void room3scr::fixedUpdate() {
  if (!kf::alive(lift)) return;
  const kf::Vec3 at = lift->localPosition();
  const bool up = (gbs && gbs->isPressed) || pastRoom();
  if (up) {
    if (at.y == vec2.y) {
      stopLift();
      leave();
      return;
    }
    moveLift(at, vec2);
    return;
  }
  if (at.y == vec1.y) {
    stopLift();
    return;
  }
  moveLift(at, vec1);
}

// One step of the lift towards `to`. A lift with a kinematic body travels by its velocity over the
// coming physics step, so that whoever stands on it rides along instead of being passed through
// (its parent is neither turned nor scaled, so a local step is a world step); the last tiny step
// lands it on `to` exactly. Without such a body it is simply moved.
void room3scr::moveLift(kf::Vec3 at, kf::Vec3 to) {
  const kf::Vec3 next = kf::moveTowards(at, to, speed);
  auto* rb = lift->get<kf::Rigidbody>();
  const float dt = kf::Engine::get().time.fixedDelta;
  if (!rb || rb->type != kf::BodyType::Kinematic || dt <= 0) {
    lift->setLocalPosition(next);
    return;
  }
  const kf::Vec3 d = next - at;
  if (d.x * d.x + d.y * d.y < kLanded) {
    rb->setVelocity({0, 0});
    lift->setLocalPosition(next);
    return;
  }
  rb->setVelocity({d.x / dt, d.y / dt});
}

void room3scr::stopLift() {
  if (auto* rb = lift->get<kf::Rigidbody>()) rb->setVelocity({0, 0});
}

// The hero on the raised lift leaves room 3 for room 4, once: the first room's floor, which this
// needs, goes with him.
void room3scr::leave() {
  kf::Object* hero = heroObject();
  roomScr* director = roomScr::instance;
  if (!hero || !kf::alive(director) || hero->position().y <= kOut) return;
  auto floor = [director](size_t i) -> kf::Object* {
    return i < director->floors.size() && kf::alive(director->floors[i]) ? director->floors[i]
                                                                         : nullptr;
  };
  kf::Object* first = floor(kFirstRoom);
  if (!first || !first->activeSelf()) return;
  if (kf::alive(key)) key->setActive(false);
  if (kf::alive(room4scr::instance)) room4scr::instance->doit();  // shows room 4's platform
  first->setActive(false);
  if (kf::Object* f = floor(kStretch)) f->setActive(false);
  if (CorpseScr::isShow && kf::alive(CorpseScr::instance))
    CorpseScr::instance->object->setActive(false);
  director->plus();
}

void room3scr::refresh() {
  if (kf::alive(key1)) key1->setActive(true);
  if (kf::alive(key)) key->setActive(false);
  if (PlayerScr* p = PlayerScr::instance; kf::alive(p)) {
    p->removeKey();
    p->Set(kRespawn.x, kRespawn.y);
  }
  if (kf::alive(key)) key->setRotation(0);
  if (gbs && gbs->isPressed) gbs->Unpress();
}

KF_REGISTER(room3scr) {
  c.field("button", &room3scr::button);
  c.field("lift", &room3scr::lift);
  c.field("gbs", &room3scr::gbs);
  c.field("key", &room3scr::key);
  c.field("key1", &room3scr::key1);
  c.field("speed", &room3scr::speed);
  c.field("vec1", &room3scr::vec1);
  c.field("vec2", &room3scr::vec2);
  c.field("vec3", &room3scr::vec3);
  c.field("tm", &room3scr::tm);
  c.field("text", &room3scr::text);
  c.field("drop", &room3scr::drop);
  c.custom(
      "caption",
      [](room3scr&, const nlohmann::json&, kf::RefContext&) {
        throw kf::ContentError("the caption is written by the room, not by the scene");
      },
      [](room3scr& r) { return kf::Value(r.caption()); });
  c.staticField("instance", &room3scr::instance);
  c.op("setText", &room3scr::setText);
  c.op("refresh", &room3scr::refresh);
}
