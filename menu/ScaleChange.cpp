/*
 * Mirrors its object on a frame countdown, then hides it and hands over to the lamp.
 */
#include "menu/ScaleChange.h"

#include "engine/runtime/Engine.h"

void ScaleChange::onEnable() {
  count = 0;
  cadr = 5;
}

void ScaleChange::update() {
  // The first flip comes on the sixth update, later ones every eleventh.
  if (--cadr >= 0) return;
  cadr = 10;
  kf::Vec3 s = object->localScale();
  s.x = -s.x;
  object->setLocalScale(s);
  ++count;
  // From the third flip on, each has an 80% chance of ending the show.
  if (count > 2 && kf::Engine::get().device.value() < 0.8f) {
    count = 0;
    object->setActive(false);
    if (!kf::alive(menuEE)) return;
    for (auto& comp : menuEE->components()) {
      if (comp->isBehaviour() && static_cast<kf::Behaviour*>(comp.get())->call("Change")) break;
    }
  }
}

KF_REGISTER(ScaleChange) {
  c.field("menuEE", &ScaleChange::menuEE);
  c.field("count", &ScaleChange::count);
  c.field("cadr", &ScaleChange::cadr);
}
