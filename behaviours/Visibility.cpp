/*
 * Switches objects on game time: one behaviour keeps re-queuing a delayed toggle, the other stamps
 * the clock on enable and polls it until its delay has passed, then hides at once or fades first.
 */
#include "behaviours/Visibility.h"

#include "engine/runtime/Engine.h"

namespace {
float now() { return kf::Engine::get().time.time; }
}  // namespace

void TimerSetGO::awake() { invoke("ChangeGO", timer); }

void TimerSetGO::ChangeGO() {
  if (kf::alive(go)) go->setActive(!go->activeSelf());
  // Queued again even when go is no longer alive, so the chain does not end here.
  invoke("ChangeGO", timer);
}

void disableScr::takeImage() {
  if ((image = object->get<kf::UiImage>())) color = image->color;
}

void disableScr::awake() { takeImage(); }
void disableScr::start() { takeImage(); }

void disableScr::onEnable() {
  nowt = now();
  if (slow) {
    // A notice shown again mid-fade starts over at full opacity.
    color.a = 1;
    if (image) image->color = color;
    if (text) text->color = {1, 1, 1, 1};
  }
}

void disableScr::update() {
  if (nowt == 0) return;
  // Enabled at 10 with time 3, the notice stays untouched until the clock reads 13.
  if (now() - nowt < time) return;
  if (!slow) {
    object->setActive(false);
    return;
  }
  color.a -= 0.01f;
  // Text fades as plain white, while the image keeps its own tint.
  if (text) text->color = {1, 1, 1, color.a};
  if (image) image->color = color;
  if (color.a <= 0) {
    color.a = 1;
    object->setActive(false);
  }
}

KF_REGISTER(TimerSetGO) {
  c.field("go", &TimerSetGO::go);
  c.field("timer", &TimerSetGO::timer);
  c.op("ChangeGO", &TimerSetGO::ChangeGO);
}

KF_REGISTER(disableScr) {
  c.field("time", &disableScr::time);
  c.field("slow", &disableScr::slow);
  c.field("text", &disableScr::text);
  c.field("nowt", &disableScr::nowt);
}
