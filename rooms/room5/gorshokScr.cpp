/*
 * Turns a day's number into the look, height and weight of the pot and its tree. setState looks
 * the number up in the table of stateOf; room5scr calls it as its day count moves. Apart from
 * that, update holds the pot inside minMaxX every frame and runs the moving sound from the body's
 * sideways speed.
 */
#include "rooms/room5/gorshokScr.h"

#include <cmath>

#include "core/MyConst.h"
#include "core/SceneOps.h"
#include "core/Sound.h"
#include "story/PlayerScr.h"

const gorshokScr::Growth* gorshokScr::stateOf(int id) {
  // heroY, sprout, tree, tree kept as it is, tree's y, mass
  static const Growth kStates[] = {
      {0, true, false, false, 0, 1},
      {22, false, true, false, 1, 25},
      {22.5f, false, false, true, 2, 40},
      {23.3f, false, false, true, 3, 50},
  };
  return id >= 1 && id <= 4 ? &kStates[id - 1] : nullptr;
}

void gorshokScr::awake() {
  tr = object;
  rb = object->get<kf::Rigidbody>();
}

void gorshokScr::start() {
  vec = tr->localPosition();
  if (kf::alive(tree2)) vec2 = tree2->localPosition();
}

void gorshokScr::setState(int id) {
  const Growth* s = stateOf(id);
  if (!s) return;
  PlayerScr* hero = PlayerScr::instance;
  if (s->heroY != 0 && kf::alive(hero) && kf::alive(hero->body.tr) &&
      std::fabs(hero->body.tr->position().x - tr->position().x) < kOnPot)
    hero->SetY(s->heroY);
  setActive(tree1, s->sprout);
  if (!s->treeKept) setActive(tree2, s->tree);
  // vec2 is taken in start, so a state that moves the tree must not be set before that. State 1,
  // which room5scr may set in its own start, leaves the tree's position alone.
  if (s->treeY != 0 && kf::alive(tree2)) {
    const float y = s->treeY == 1 ? y1 : s->treeY == 2 ? y2 : y3;
    tree2->setLocalPosition({vec2.x, y, vec2.z});
  }
  if (rb) rb->mass = s->mass;  // the body takes it before the next step
}

void gorshokScr::keepInBounds() {
  const kf::Vec3 l = tr->localPosition();
  // A pot past a bound goes back to the bound itself, at the local y and z it had in start.
  if (l.x < minMaxX.x)
    tr->setLocalPosition({minMaxX.x, vec.y, vec.z});
  else if (l.x > minMaxX.y)
    tr->setLocalPosition({minMaxX.y, vec.y, vec.z});
}

void gorshokScr::update() {
  keepInBounds();
  if (!soundOn() || !sMove || !rb) return;
  const bool moving = std::fabs(rb->velocity().x) > 0.1f;
  if (moving && !sMove->isPlaying())
    sMove->play();
  else if (!moving && sMove->isPlaying())
    sMove->stop();
}

KF_REGISTER(gorshokScr) {
  c.field("tree1", &gorshokScr::tree1);
  c.field("tree2", &gorshokScr::tree2);
  c.field("y1", &gorshokScr::y1);
  c.field("y2", &gorshokScr::y2);
  c.field("y3", &gorshokScr::y3);
  c.field("minMaxX", &gorshokScr::minMaxX);
  c.field("tr", &gorshokScr::tr);
  c.field("rb", &gorshokScr::rb);
  c.field("vec", &gorshokScr::vec);
  c.field("vec2", &gorshokScr::vec2);
  c.field("isOn", &gorshokScr::isOn);
  c.field("sMove", &gorshokScr::sMove);
  c.op("setState", &gorshokScr::setState);
}
