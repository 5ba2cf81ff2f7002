#include "rooms/room1/padSlot.h"

#include "core/MyConst.h"
#include "core/Sound.h"
#include "engine/runtime/Engine.h"
#include "story/RoomUI.h"
#include "story/roomCamera.h"
#include "story/roomScr.h"

kf::Vec3 worldOfControl(const kf::Object* control) {
  if (!kf::alive(control)) return {};
  kf::Camera* cam =
      kf::alive(roomCamera::instance) ? roomCamera::instance->object->get<kf::Camera>() : nullptr;
  if (!cam) cam = kf::Engine::get().mainCamera();
  if (!cam) return {};
  const kf::Vec3 px = control->position();
  const kf::Vec2 w = cam->screenToWorld(px.xy());
  return kf::Vec3(w.x, w.y, 0);
}

namespace padSlot {

kf::Vec3 where(Button button) {
  return kf::alive(RoomUI::instance) ? worldOfControl(RoomUI::instance->*button) : kf::Vec3{};
}

bool drop(kf::Object* piece, kf::Vec3 at, kf::Vec3 slot, Button button, kf::AudioSource* sound) {
  if (!MyConst::equal(at, slot, kSnap)) return false;
  piece->setActive(false);
  if (kf::alive(RoomUI::instance) && kf::alive(RoomUI::instance->*button))
    (RoomUI::instance->*button)->setActive(true);
  if (kf::alive(roomScr::instance)) roomScr::instance->didProgress();
  playIfSoundOn(sound);
  return true;
}

}  // namespace padSlot
