/*
 * Converts between the screen overlay and the world for the two arrow pieces, and closes a slot
 * when its piece arrives. On each drag move a piece is placed with onScreen, its slot is looked up
 * with where, and drop tests the two points. All conversions use the same camera, so slot and
 * screen edges agree.
 */
#include "rooms/room1/padSlot.h"

#include <algorithm>
#include <cmath>

#include "core/MyConst.h"
#include "core/Sound.h"
#include "engine/runtime/Engine.h"
#include "story/RoomUI.h"
#include "story/roomCamera.h"
#include "story/roomScr.h"

namespace {
// May still return null when there is no main camera either, so callers check it.
kf::Camera* storyCamera() {
  kf::Camera* cam =
      kf::alive(roomCamera::instance) ? roomCamera::instance->object->get<kf::Camera>() : nullptr;
  return cam ? cam : kf::Engine::get().mainCamera();
}
}  // namespace

kf::Vec3 worldOfControl(const kf::Object* control) {
  if (!kf::alive(control)) return {};
  kf::Camera* cam = storyCamera();
  if (!cam) return {};
  const kf::Vec3 px = control->position();
  const kf::Vec2 w = cam->screenToWorld(px.xy());
  return kf::Vec3(w.x, w.y, 0);
}

namespace padSlot {

kf::Vec3 where(Button button) {
  return kf::alive(RoomUI::instance) ? worldOfControl(RoomUI::instance->*button) : kf::Vec3{};
}

kf::Vec3 onScreen(kf::Vec3 p, const kf::Object* piece) {
  kf::Camera* cam = storyCamera();
  if (!cam) return p;
  // The shown world: the camera's viewport, without the bars of a wide screen.
  const kf::Rect vp = cam->viewport();
  const kf::Vec2 lo = cam->screenToWorld({vp.x, vp.y});
  const kf::Vec2 hi = cam->screenToWorld({vp.x + vp.w, vp.y + vp.h});
  kf::Vec2 half{0, 0};
  if (auto* sr = kf::alive(piece) ? piece->get<kf::SpriteRenderer>() : nullptr) {
    const kf::Vec3 s = piece->lossyScale();
    // A mirrored piece has a negative scale; without fabs its half size would push the limits
    // outward.
    half = {std::fabs(sr->size.x * s.x) / 2, std::fabs(sr->size.y * s.y) / 2};
  }
  // A piece larger than the view makes the limits cross, which std::clamp does not allow; the
  // middle is taken instead, so limits 3 and 1 give 2.
  auto clamp = [](float v, float a, float b) { return a > b ? (a + b) / 2 : std::clamp(v, a, b); };
  return kf::Vec3(clamp(p.x, lo.x + half.x, hi.x - half.x),
                  clamp(p.y, lo.y + half.y, hi.y - half.y), p.z);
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
