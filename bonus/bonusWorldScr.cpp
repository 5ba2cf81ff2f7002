#include "bonus/bonusWorldScr.h"

#include <algorithm>

#include "core/MyConst.h"
#include "core/Sound.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "levels/hero/lvlPlayerScr.h"
#include "levels/levelClick.h"
#include "levels/worldScr.h"
#include "localisation/LocScr.h"

namespace {
constexpr int kMenuScene = 0;
constexpr int kRussian = 1;
constexpr const char* kObject = "_Scriptor";

bool musicOn() { return MyConst::music != 0; }

// The level interface this scene borrows clicks with the bonus world's own sound.
void bonusClick() {
  if (bonusWorldScr* b = bonusWorldScr::find()) b->playSound(0);
}
[[maybe_unused]] const bool kClickRegistered =
    (registerSceneClick(worldScr::kBonusScene, bonusClick), true);
}  // namespace

bonusWorldScr* bonusWorldScr::find() {
  kf::Object* o = kf::Engine::get().find(kObject);
  if (!kf::alive(o)) return nullptr;
  bonusWorldScr* b = o->get<bonusWorldScr>();
  return kf::alive(b) ? b : nullptr;
}

void bonusWorldScr::awake() {
  // Started without the menu and without the boot: the table was never filled.
  if (LocScr::text[0].empty()) LocScr::setLaguage(kRussian);
}

void bonusWorldScr::start() {
  if (kf::alive(myCam)) vec = myCam->position();
  mf = mus;
  if (!musicOn() && kf::alive(mus)) mus->stop();
}

void bonusWorldScr::update() {
  kf::Engine& e = kf::Engine::get();
  if (e.input.keyPressed("escape")) {
    e.time.timeScale = 1;
    e.loadScene(kMenuScene);
    return;
  }
  if (fin && e.input.pointerReleased()) e.loadScene(kMenuScene);
}

void bonusWorldScr::fixedUpdate() {
  if (moveFlag) {
    vec.x += speed;
    if (vec.x >= posid * kScreen) {
      vec.x = posid * kScreen;
      moveFlag = false;
    }
    setCamera(vec);
  }
  if (isend) {
    vec.x += kDriftStep;
    if (vec.x >= kDriftEnd) isend2 = true;
    setCamera(vec);
  }
  if (isend2) {
    if (clr.a < 1) {
      clr.a += kBlackStep;
    } else {
      clr.a = 1;
      isend = false;
      isend2 = false;
      invoke("showFin", kFinDelay);
    }
    if (kf::alive(black)) black->color = clr;
  }
  keepHeroInView();
}

void bonusWorldScr::keepHeroInView() {
  if (isend || isend2 || fin || !kf::alive(myCam) || !kf::alive(boy) || !boy->activeInHierarchy())
    return;
  const kf::Camera* cam = myCam->get<kf::Camera>();
  if (!cam) cam = kf::Engine::get().mainCamera();
  if (!cam) return;
  const float reach = cam->visibleWidth() / 2 - kHeroHalf;
  const float hero = boy->position().x;
  const float aim = moveFlag ? vec.x : aimX_;
  const float x = std::max(std::clamp(aim, hero - reach, hero + reach), 0.0f);
  const kf::Vec3 at = myCam->position();
  if (x != at.x) setCamera({x, at.y, at.z});
}

void bonusWorldScr::playSound(int sID) {
  if (sID == 0) playIfSoundOn(click);
}

// The first girl hands the hero to the finger; the second gives him back his own legs.
void bonusWorldScr::carrier(int id) {
  if (id == 2) {
    if (kf::alive(taskalka)) taskalka->setActive(false);
    if (kf::alive(boy)) {
      if (auto* rb = boy->get<kf::Rigidbody>()) rb->gravityScale = 1;
      if (auto* hero = boy->get<lvlPlayerScr>()) hero->myBlock = false;
    }
  } else if (id == 1) {
    if (kf::alive(taskalka)) taskalka->setActive(true);
  }
}

void bonusWorldScr::caption() {
  if (posid < 0 || posid > 1 || posid >= static_cast<int>(texts.size())) return;
  if (kf::alive(texts[posid])) texts[posid]->setActive(true);
}

void bonusWorldScr::next(int id) {
  carrier(id);
  caption();
  if (posid == 2 && kf::alive(mus)) mus->stop();
  moveFlag = true;
  posid = id;
  aimX_ = posid * kScreen;
}

// The rain takes over from whatever music is in use, and sounds only while music is on: the
// third girl has already silenced the first music, so whether that one still plays says nothing.
void bonusWorldScr::fastNext(int id, float xx, float yy) {
  carrier(id);
  caption();
  if (id == kRainView && kf::alive(rain)) {
    if (kf::alive(mus) && mus != rain) mus->stop();
    mus = rain;
    if (musicOn()) rain->play();
  }
  aimX_ = xx;
  setCamera({xx, yy, -10});
}

void bonusWorldScr::setCamera(kf::Vec3 p) {
  if (kf::alive(myCam)) myCam->setPosition(p);
}

void bonusWorldScr::goend() {
  if (kf::alive(myCam)) vec.x = myCam->position().x;
  for (kf::Object* b : {b1, b2, b3, b4, b5})
    if (kf::alive(b)) b->setActive(false);
  if (kf::alive(endanim)) endanim->setActive(true);
}

// The closing picture brings back the first music in place of whatever is in use (the rain),
// and it too waits for music to be on; the music switch governs it from now on.
void bonusWorldScr::showFin() {
  fin = true;
  if (kf::alive(f2)) f2->setActive(true);
  if (kf::alive(mus) && mus != mf) mus->stop();
  mus = mf;
  if (musicOn() && kf::alive(mf)) mf->play();
}

KF_REGISTER(bonusWorldScr) {
  c.field("boy", &bonusWorldScr::boy);
  c.field("taskalka", &bonusWorldScr::taskalka);
  c.field("endanim", &bonusWorldScr::endanim);
  c.field("myCam", &bonusWorldScr::myCam);
  c.field("mus", &bonusWorldScr::mus);
  c.field("click", &bonusWorldScr::click);
  c.field("rain", &bonusWorldScr::rain);
  c.field("mf", &bonusWorldScr::mf);
  c.field("black", &bonusWorldScr::black);
  c.field("texts", &bonusWorldScr::texts);
  c.field("posid", &bonusWorldScr::posid);
  c.field("moveFlag", &bonusWorldScr::moveFlag);
  c.field("speed", &bonusWorldScr::speed).within(0, 100);
  c.field("vec", &bonusWorldScr::vec);
  c.field("b1", &bonusWorldScr::b1);
  c.field("b2", &bonusWorldScr::b2);
  c.field("b3", &bonusWorldScr::b3);
  c.field("b4", &bonusWorldScr::b4);
  c.field("b5", &bonusWorldScr::b5);
  c.field("f2", &bonusWorldScr::f2);
  c.field("clr", &bonusWorldScr::clr);
  c.field("isend", &bonusWorldScr::isend);
  c.field("isend2", &bonusWorldScr::isend2);
  c.field("fin", &bonusWorldScr::fin);
  c.op("playSound", &bonusWorldScr::playSound);
  c.op("next", &bonusWorldScr::next);
  c.op("goend", &bonusWorldScr::goend);
  c.op("goend2", &bonusWorldScr::goend2);
  c.op("showFin", &bonusWorldScr::showFin);
}
