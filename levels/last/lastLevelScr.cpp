/*
 * Carries the last level from stage to stage: each registered operation is one step, which works
 * by switching objects and by writing fields of the hero's, the girl's and the cover's scripts.
 * `flag` chooses between the two meanings of clkPause, an ordinary pause or the rescue, and
 * disaper lowers it. The light step counts only while the darkness is active.
 */
#include "levels/last/lastLevelScr.h"

#include "core/SceneOps.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"
#include "levels/hero/lvlPlayerScr.h"
#include "levels/last/LevelEndBg2.h"
#include "levels/last/fakeGirl.h"
#include "levels/last/someStuffmove.h"
#include "levels/levelClick.h"
#include "levels/levelUI.h"
#include "levels/worldScr.h"
#include "localisation/LocScr.h"

namespace {
const kf::Color kWhite{1, 1, 1, 1};
const kf::Color kYellow{1, 1, 0, 1};

// Null for a dead object, a missing component or a dead one, so callers need a single test.
template <class T>
T* on(kf::Object* o) {
  if (!kf::alive(o)) return nullptr;
  T* t = o->get<T>();
  return kf::alive(t) ? t : nullptr;
}

void enableMover(kf::Object* o) {
  if (auto* m = on<someStuffmove>(o)) m->setEnabled(true);
}

// Gravity goes as well as velocity: with the velocity alone zeroed, a body in the air would start
// falling again.
void freeze(kf::Object* o) {
  if (auto* rb = on<kf::Rigidbody>(o)) {
    rb->setVelocity({0, 0});
    rb->setGravityScale(0);
  }
}
}  // namespace

lastLevelScr* lastLevelScr::find() {
  kf::Object* o = kf::Engine::get().find(worldScr::kObject);
  return on<lastLevelScr>(o);
}

void lastLevelScr::clkPause() {
  const bool rescue = flag;
  levelClick();
  if (!rescue) {
    if (kf::alive(lui)) setActive(lui->pause, true);
    setTimeScale(0);
    return;
  }
  setActive(anim, true);
  if (auto* s = on<kf::SpriteRenderer>(boy)) s->sortingOrder = kRescuedOrder;
  if (auto* g = on<fakeGirl>(girl)) {
    // The fade is stopped and both the script's colour and the sprite's are reset, so neither
    // keeps a half-faded alpha.
    g->isPass = false;
    g->clr = kWhite;
    if (kf::alive(g->sr)) {
      g->sr->color = kWhite;
      g->sr->sortingOrder = kRescuedOrder;
    }
  }
  if (kf::alive(leb2)) leb2->state = LevelEndBg2::kIdle;
  setTimeScale(1);
  setActive(pauseB, false);
  setActive(hintB, false);
  // The second track starts only if the first was sounding, so a level played in silence stays
  // silent.
  if (kf::alive(s1) && s1->isPlaying()) {
    s1->stop();
    if (kf::alive(s2)) s2->play();
  }
}

void lastLevelScr::clkLight() {
  // A second press does nothing, since the first one switches the darkness off.
  if (!kf::alive(black) || !black->activeInHierarchy()) return;
  isLight = true;
  levelClick();
  setActive(black, false);
  setActive(light, true);
  if (auto* img = on<kf::UiImage>(bLight)) img->color = kYellow;
  if (auto* h = on<lvlPlayerScr>(boy)) h->isBlock = false;
  if (auto* g = on<fakeGirl>(girl)) g->moveFor = true;
}

void lastLevelScr::restart() { kf::Engine::get().loadScene(kScene); }

// With `flag` down, a later Pause is an ordinary one and can no longer call the cover's fade back.
void lastLevelScr::disaper() {
  if (kf::alive(leb2)) leb2->state = LevelEndBg2::kFadingIn;
  flag = false;
}

void lastLevelScr::endAnim() {
  if (!kf::alive(tm)) return;
  tm->sortingOrder = kCaptionOrder;
  tm->color = kWhite;
  tm->text = LocScr::getText(kDarkCaption);
}

void lastLevelScr::startMove() {
  enableMover(mus);
  enableMover(sou);
}

void lastLevelScr::goToMenu() {
  setActive(w1, true);
  setActive(w4, true);
  setActive(w2, false);
  setActive(w3, false);
  setActive(w5, false);
  setActive(w6, false);
}

void lastLevelScr::goend() {
  freeze(boy);
  freeze(girl);
  // Zeroing the body is not enough for the hero: his script writes his horizontal velocity every
  // frame, so it has to be blocked too.
  if (auto* h = on<lvlPlayerScr>(boy)) h->isBlock = true;
  isMove = true;
}

KF_REGISTER(lastLevelScr) {
  c.field("lui", &lastLevelScr::lui);
  c.field("leb2", &lastLevelScr::leb2);
  c.field("flag", &lastLevelScr::flag);
  c.field("bg2", &lastLevelScr::bg2);
  c.field("anim", &lastLevelScr::anim);
  c.field("pauseB", &lastLevelScr::pauseB);
  c.field("hintB", &lastLevelScr::hintB);
  c.field("bLight", &lastLevelScr::bLight);
  c.field("black", &lastLevelScr::black);
  c.field("light", &lastLevelScr::light);
  c.field("mus", &lastLevelScr::mus);
  c.field("sou", &lastLevelScr::sou);
  c.field("w1", &lastLevelScr::w1);
  c.field("w2", &lastLevelScr::w2);
  c.field("w3", &lastLevelScr::w3);
  c.field("w4", &lastLevelScr::w4);
  c.field("w5", &lastLevelScr::w5);
  c.field("w6", &lastLevelScr::w6);
  c.field("boy", &lastLevelScr::boy);
  c.field("girl", &lastLevelScr::girl);
  c.field("tm", &lastLevelScr::tm);
  c.field("s1", &lastLevelScr::s1);
  c.field("s2", &lastLevelScr::s2);
  c.field("isLight", &lastLevelScr::isLight);
  c.field("isMove", &lastLevelScr::isMove);
  c.op("clkPause", &lastLevelScr::clkPause);
  c.op("clkLight", &lastLevelScr::clkLight);
  c.op("restart", &lastLevelScr::restart);
  c.op("disaper", &lastLevelScr::disaper);
  c.op("endAnim", &lastLevelScr::endAnim);
  c.op("startMove", &lastLevelScr::startMove);
  c.op("goToMenu", &lastLevelScr::goToMenu);
  c.op("goend", &lastLevelScr::goend);
}
