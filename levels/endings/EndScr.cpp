#include "levels/endings/EndScr.h"

#include <algorithm>

#include "core/Keys.h"
#include "core/MyConst.h"
#include "core/StoreLink.h"
#include "engine/runtime/Engine.h"

void EndScr::awake() {
  if (MyConst::music == 0 && kf::alive(music)) music->stop();
}

void EndScr::start() {
  flag = false;
  // Again here, after every creation hook: a source that plays on waking may wake after this.
  if (MyConst::music == 0 && kf::alive(music)) music->stop();
  // The picture starts as clear as the colour says, whatever the scene drew it with.
  if (kf::alive(he)) he->color = clr;
  fitCamera();
  writeKey(Keys::story, 1);
}

void EndScr::fitCamera() {
  kf::Camera* cam = kf::Engine::get().mainCamera();
  if (cam) cam->showWidth(kViewWidth);
}

void EndScr::fixedUpdate() {
  if (MyConst::music != 1 || !kf::alive(music) || music->volume >= 1) return;
  music->setVolume(std::min(music->volume + kMusicStep, 1.0f));
}

void EndScr::update() {
  if (!kf::alive(grl)) return;
  pp = grl->position().x;
  if (pp > kAutoWalkX && !flag) {
    flag = true;
    goHeros();
  }
  if (clr.a < 1 && pp > kClearUpTo) {
    clr.a = std::min((pp - kClearUpTo) / (kFullFrom - kClearUpTo), 1.0f);
    if (kf::alive(he)) he->color = clr;
  }
}

// A window may change shape while the scene runs; the width stays 20 units.
void EndScr::lateUpdate() { fitCamera(); }

void EndScr::goHeros() {
  for (kf::Rigidbody* rb : {girl, boy})
    if (kf::alive(rb)) rb->setVelocity({kWalkSpeed, rb->velocity().y});
}

void EndScr::clickEnd() { kf::Engine::get().loadScene(0); }

void EndScr::clickRate() { openStoreListing(); }

void endTouchHeroScr::onPointerDown(const kf::PointerHit&) {
  if (kf::alive(es)) es->goHeros();
}

KF_REGISTER(EndScr) {
  c.field("grl", &EndScr::grl);
  c.field("girl", &EndScr::girl);
  c.field("boy", &EndScr::boy);
  c.field("he", &EndScr::he);
  c.field("flag", &EndScr::flag);
  c.field("pp", &EndScr::pp);
  c.field("clr", &EndScr::clr);
  c.field("music", &EndScr::music);
  c.op("goHeros", &EndScr::goHeros);
  c.op("clickEnd", &EndScr::clickEnd);
  c.op("clickRate", &EndScr::clickRate);
}

KF_REGISTER(endTouchHeroScr) { c.field("es", &endTouchHeroScr::es); }
