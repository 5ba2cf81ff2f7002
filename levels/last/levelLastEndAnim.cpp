/*
 * do1 and do2 call each other by timer, each moving its own object, until done() sees the first
 * one far enough and loads the ending. The fade runs beside them in physics steps and does not
 * affect the timing.
 */
#include "levels/last/levelLastEndAnim.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

void levelLastEndAnim::awake() {
  go1 = g1;
  go2 = g2;
  // The steps start from these positions, so they must be read before onEnable makes the first
  // one.
  if (kf::alive(go1)) v1 = go1->localPosition();
  if (kf::alive(go2)) v2 = go2->localPosition();
}

void levelLastEndAnim::onEnable() { do1(); }

// Both steps ask this first, and a true answer ends the chain. From x 0, do1 gives 2, 4, 6 and 8;
// the do2 after the 8 loads.
bool levelLastEndAnim::done() {
  if (v1.x <= kLastX) return false;
  kf::Engine::get().loadScene(kEndingScene);
  return true;
}

void levelLastEndAnim::do1() {
  if (done()) return;
  v1.x += kStep;
  if (kf::alive(go1)) go1->setLocalPosition(v1);
  invoke("do2", kBeat);
}

void levelLastEndAnim::do2() {
  if (done()) return;
  v2.x += kStep;
  if (kf::alive(go2)) go2->setLocalPosition(v2);
  invoke("do1", kBeat);
}

void levelLastEndAnim::fixedUpdate() {
  if (clr.a < 0) return;
  clr.a = std::max(clr.a - kFadeStep, 0.0f);
  const kf::Color c{clr.r, clr.g, clr.b, clr.a};
  if (kf::alive(girl)) girl->color = c;
  if (kf::alive(boy)) boy->color = c;
}

KF_REGISTER(levelLastEndAnim) {
  c.field("g1", &levelLastEndAnim::g1);
  c.field("g2", &levelLastEndAnim::g2);
  c.field("go1", &levelLastEndAnim::go1);
  c.field("go2", &levelLastEndAnim::go2);
  c.field("girl", &levelLastEndAnim::girl);
  c.field("boy", &levelLastEndAnim::boy);
  c.field("clr", &levelLastEndAnim::clr);
  c.field("v1", &levelLastEndAnim::v1);
  c.field("v2", &levelLastEndAnim::v2);
  c.op("do1", &levelLastEndAnim::do1);
  c.op("do2", &levelLastEndAnim::do2);
}
