// The sun dial of room 5: the sun hangs on a pivot that turns about the screen's centre x. A
// horizontal drag turns the pivot (3 degrees a unit, noon at 90); let go, the dial plays out by
// itself and ignores the finger meanwhile: dragged left it runs a day backwards (the sun sinks at
// the left horizon and rises again from the right), dragged right a day forwards, a small drag
// only swings back to noon. Each day tells the room (dayGo) when the sun is down. The darkening
// cover behind the ground follows the pivot's angle on every step, and the dusk, a lighter cover
// over the ground but under the hero, the captions and the door's button, follows it at a part of
// its strength: a black sky over a room still lit as by day reads as a fault, not as night.
//
// Only a day counts as night, during its darkest stretch; a swing back to noon never does. A tap
// without a drag leaves the dial as it was: there is nothing to play out.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/render/Render.h"

class moonAndSun : public kf::Behaviour {
 public:
  kf::Object* tr = nullptr;   // the sun
  kf::Object* tr2 = nullptr;  // its parent, the pivot
  kf::Vec3 vec;               // the sun's local position at start, then where it was pressed
  kf::Vec3 clkPos;            // where the finger went down
  kf::Vec3 startPos;          // the sun's position at the press
  bool block = false;         // playing out: the finger is ignored
  int go = 0;                 // 0 none, 1 a day backwards, 2 a day forwards, 3 back to noon
  float hod = 0;              // 0..1 for the swing back, 0..2 for a day
  kf::AudioSource* sCreak = nullptr;
  float dx = 90;                       // the pivot's angle, degrees
  float a1 = 140;                      // the left horizon
  float a2 = 40;                       // the right horizon
  float alp = 0;                       // the cover's alpha
  float centreX = 67;                  // where the drag gives noon
  kf::SpriteRenderer* dusk = nullptr;  // the cover over the ground (none: the sky alone darkens)

  static inline moonAndSun* instance = nullptr;

  static constexpr float kDayStep = 0.025f, kNoonStep = 0.05f;
  // The dusk's colour; its alpha is the cover's darkness times kDusk.
  static constexpr kf::Color kDuskColor{0.02f, 0.03f, 0.12f, 0};
  static constexpr float kDusk = 0.45f;

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;
  void onPointerDown(const kf::PointerHit& hit) override;
  void onPointerDrag(const kf::PointerHit& hit) override;
  void onPointerUp(const kf::PointerHit& hit) override;

  // The pivot's angle for a dragged x, and what letting go there plays out.
  static float angleFor(float x, float centreX);
  static int goFor(float angle);
  // The darkening for an angle of the pivot (any number of turns).
  static float darkness(float angle);
  // Going through the door now counts as by night.
  bool isNight() const;

  void drag(float fingerX);  // as a pointer drag to that world x
  void release();            // as letting go
  void step();               // one physics step of the playing out

 private:
  void turn(float angle);
  void shade();
  bool grip_ = false;  // the finger went down while the dial was free
};
