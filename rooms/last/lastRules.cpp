/*
 * The limits here are strict, so a hero standing exactly on one has not passed it, and nothing is
 * remembered between calls.
 */
#include "rooms/last/lastRules.h"

#include <algorithm>

namespace lastRoom {

// Chapter 28 with the hero at x 30 goes through 29 to 30 and stops, as 30 is not below 24.
int walkBack(int chapter, float heroX) {
  if (chapter == 28 && heroX < 56) chapter = 29;
  if (chapter == 29 && heroX < 40) chapter = 30;
  if (chapter == 30 && heroX < 24) chapter = 31;
  return chapter;
}

float platformX(float pointerX) { return std::clamp(pointerX, kPlatformMinX, kPlatformMaxX); }

kf::Vec2 float33(kf::Vec3 a) { return {4 * std::min(a.x, 0.0f), 4 * a.y}; }

kf::Vec2 float34(kf::Vec3 a, float heroY) {
  float v = 0;
  if (heroY > 0.1f) v = -1;
  if (heroY < -0.1f) v = 1;
  return {4 * std::min(a.x, 0.0f), v};
}

bool inSecret(kf::Vec2 hero) { return hero.x > 83 && hero.y < -2.5f; }

bool secretArms(int chapter, kf::Vec2 hero) {
  return chapter != 26 && chapter != 27 && inSecret(hero);
}

bool happyEnding(kf::Vec2 hero, float girlX) {
  return hero.y < -10 && hero.x > 88 && hero.x < 100 && girlX > 88;
}

}  // namespace lastRoom
