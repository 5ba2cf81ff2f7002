/*
 * Runs both kinds of floor button through shared templates. In each physics step a button works
 * out flag in its own way, an area query or a contact test, and follow compares it with isPressed
 * to call Press or Unpress on a change. Those move the cap and run the btnDo links, which in turn
 * command the door on their own object.
 */
#include "rooms/props/puzzle/gameButtonScr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "rooms/props/puzzle/door2scr.h"
#include "story/roomScr.h"

namespace {

constexpr int kDoorLink = 1;

// Climbs the parents from o and counts root itself as inside; a null o gives false.
bool inSubtree(const kf::Object* o, const kf::Object* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Both kinds of button share their cap, their links and their press area.
template <class B>
void findCap(B& b) {
  // Children count from 0, so index 1 is the second child.
  b.btn_tr = b.object->child(1);
  if (!b.btn_tr && !b.capLogged) {
    b.capLogged = true;
    kf::log::warn(b.object->path() + ": button has no cap (second child); it works without one");
  }
}

template <class B>
void pressArea(B& b) {
  // Worked out once at start, so the area does not follow a button that moves later. A button at
  // (10, 2) watches x 9.1 to 10.9 and y 2.1 to 2.5.
  b.pos = b.object->position();
  b.v1 = {b.pos.x - 0.9f, b.pos.y + 0.1f};
  b.v2 = {b.pos.x + 0.9f, b.pos.y + 0.5f};
}

template <class B>
void setCap(B& b, float y) {
  // A missing cap was already logged by findCap, so it is passed over quietly here.
  if (!kf::alive(b.btn_tr)) return;
  kf::Vec3 p = b.btn_tr->localPosition();
  p.y = y;
  b.btn_tr->setLocalPosition(p);
}

template <class B>
bool hasLink(B& b) {
  // One live link is enough; callers must still test each before using it.
  if (kf::alive(b.stuff) || kf::alive(b.stuff2)) return true;
  if (!b.linkLogged) {
    b.linkLogged = true;
    kf::log::debug(b.object->path() + ": button has no link");
  }
  return false;
}

template <class B>
void press(B& b) {
  // Makes repeated calls harmless: sound and links run once per press. isPressed is set before the
  // links run, so a link that leads back here returns at once.
  if (b.isPressed) return;
  b.isPressed = true;
  setCap(b, gameButtonScr::kCapDown);
  roomScr::sound(Sfx::Button);
  // Comes after the cap and the sound, so a button without links still sinks and clicks.
  if (!hasLink(b)) return;
  if (kf::alive(b.stuff)) b.stuff->doStuff();
  if (kf::alive(b.stuff2)) b.stuff2->doStuff();
}

template <class B>
void unpress(B& b) {
  if (!b.isPressed) return;
  b.isPressed = false;
  setCap(b, gameButtonScr::kCapUp);
  if (!hasLink(b)) return;
  if (kf::alive(b.stuff)) b.stuff->undoStuff();
  if (kf::alive(b.stuff2)) b.stuff2->undoStuff();
}

template <class B>
void follow(B& b) {
  // Acts on changes alone: an object that stays on the button for many steps presses it once. A
  // button pressed through Press with nothing on it comes up again at the next working step, since
  // flag is false.
  if (b.flag && !b.isPressed) b.Press();
  if (b.isPressed && !b.flag) b.Unpress();
}

}  // namespace

// ---- btnDo ----

door2scr* btnDo::door() {
  // Looked up on every call rather than stored, so no pointer to the door is kept between calls.
  auto* d = object->get<door2scr>();
  if (!d && !warned_) {
    warned_ = true;
    kf::log::warn(object->path() + ": btnDo: no door2scr on this object");
  }
  return d;
}

void btnDo::doStuff() {
  // Other ids do nothing and log nothing.
  if (doId != kDoorLink) return;
  if (door2scr* d = door()) d->goUp();
}

void btnDo::undoStuff() {
  if (doId != kDoorLink) return;
  if (door2scr* d = door()) d->goDown();
}

// ---- gameButtonScr ----

void gameButtonScr::awake() { findCap(*this); }
void gameButtonScr::start() { pressArea(*this); }

void gameButtonScr::fixedUpdate() {
  // Leaves before flag is touched, so with onIn 5 and progress 4 a pressed button stays pressed.
  if (roomScr::progress < onIn) return;
  flag = false;
  // flag starts false and one accepted collider settles it; the rest need no look.
  for (kf::Collider* c : kf::Engine::get().physics().overlapArea(v1, v2)) {
    const kf::Object* o = c->object;
    if (!kf::alive(o) || inSubtree(o, object) || o->name == "sensor") continue;
    // Compares object pointers, so the children of a listed object still press the button.
    if (std::find(miss.begin(), miss.end(), o) != miss.end()) continue;
    flag = true;
    break;
  }
  follow(*this);
}

void gameButtonScr::Press() { press(*this); }
void gameButtonScr::Unpress() { unpress(*this); }

// ---- gameButtonScr2 ----

void gameButtonScr2::awake() { findCap(*this); }
void gameButtonScr2::start() { pressArea(*this); }

void gameButtonScr2::fixedUpdate() {
  if (roomScr::progress < onIn) return;
  if (!kf::alive(go) || !kf::alive(go2)) {
    if (!boxesLogged) {
      boxesLogged = true;
      kf::log::warn(object->path() + ": gameButtonScr2: go or go2 is not set");
    }
    // A missing box counts as no contact, so a button that was down comes up.
    flag = false;
  } else {
    flag = kf::Engine::get().physics().isTouching(go, go2);
  }
  follow(*this);
}

void gameButtonScr2::Press() { press(*this); }
void gameButtonScr2::Unpress() { unpress(*this); }

KF_REGISTER(btnDo) {
  c.field("doId", &btnDo::doId);
  c.op("doStuff", &btnDo::doStuff);
  c.op("undoStuff", &btnDo::undoStuff);
}

KF_REGISTER(gameButtonScr) {
  c.field("isPressed", &gameButtonScr::isPressed);
  c.field("flag", &gameButtonScr::flag);
  c.field("onIn", &gameButtonScr::onIn);
  c.field("miss", &gameButtonScr::miss);
  c.field("stuff", &gameButtonScr::stuff);
  c.field("stuff2", &gameButtonScr::stuff2);
  c.field("btn_tr", &gameButtonScr::btn_tr);
  c.field("i", &gameButtonScr::i);
  c.field("pos", &gameButtonScr::pos);
  c.field("v1", &gameButtonScr::v1);
  c.field("v2", &gameButtonScr::v2);
  c.op("Press", &gameButtonScr::Press);
  c.op("Unpress", &gameButtonScr::Unpress);
}

KF_REGISTER(gameButtonScr2) {
  c.field("isPressed", &gameButtonScr2::isPressed);
  c.field("flag", &gameButtonScr2::flag);
  c.field("onIn", &gameButtonScr2::onIn);
  c.field("miss", &gameButtonScr2::miss);
  c.field("stuff", &gameButtonScr2::stuff);
  c.field("stuff2", &gameButtonScr2::stuff2);
  c.field("btn_tr", &gameButtonScr2::btn_tr);
  c.field("i", &gameButtonScr2::i);
  c.field("pos", &gameButtonScr2::pos);
  c.field("v1", &gameButtonScr2::v1);
  c.field("v2", &gameButtonScr2::v2);
  c.field("go", &gameButtonScr2::go);
  c.field("go2", &gameButtonScr2::go2);
  c.op("Press", &gameButtonScr2::Press);
  c.op("Unpress", &gameButtonScr2::Unpress);
}
