// The last room's rules that depend on nothing but numbers: where each chapter of the walk back
// ends, where a held pointer lays a platform, how the tilt steers the floating hero, where the
// secret arms and when the happy ending begins. roomLscr applies them to the scene; tests read
// them here.
#pragma once

#include "engine/core/Math.h"

namespace lastRoom {

// Where the platforms of the hold-the-pointer screen may stand.
constexpr float kPlatformMinX = 58, kPlatformMaxX = 70;
// A held pointer lays one platform every this many seconds.
constexpr float kPlatformEvery = 0.3f;
// Standing still this long in the vanishing platform's screen takes it away.
constexpr float kStillFor = 3.5f;
// Both arrows held this long begin to raise the last door.
constexpr float kArrowsFor = 0.3f;
// The last door: closed and raised local heights, speed in units per second.
constexpr float kDoorClosed = 0.1f, kDoorUp = 3, kDoorSpeed = 7;
// The wait at chapter 35 before the story begins again.
constexpr float kLoopAfter = 3;

// The walk back (chapters 27 to 30): the chapter once the hero stands at x. A chapter that
// advances is tested for the next one at once, so a hero placed far left passes several.
int walkBack(int chapter, float heroX);

// The x of a platform laid at the pointer's x.
float platformX(float pointerX);

// Chapter 33: the hero's velocity for the device's acceleration `a`; never to the right.
kf::Vec2 float33(kf::Vec3 a);
// Chapter 34: the velocity for `a` with the hero at height y: steered left, drifting to y 0.
kf::Vec2 float34(kf::Vec3 a, float heroY);

// The secret at the stretch's far end: the hero there arms it at every chapter but the house's
// last one and the chapter it drops him into.
bool inSecret(kf::Vec2 hero);
bool secretArms(int chapter, kf::Vec2 hero);

// The happy ending: the hero deep in the pit beyond the secret and the girl right of its edge.
bool happyEnding(kf::Vec2 hero, float girlX);

}  // namespace lastRoom
