// A button of the menu's level-select page: it starts its level (scene id + 2) and can be pressed
// only once that level is open (the stored "level", default 1, is at least its id). Id 0 takes the
// number from the caption of the button's first child. Id 11 is the bonus world's button (scene
// 13): never locked by progress, it keeps whatever state the scene gave it.
//
// A locked button shows its lock mark (when the scene gives it one) beside the button's own
// disabled tint. An id that names no level (from the scene or its caption) leaves the button
// locked and its press does nothing; the content check names it.
#pragma once

#include <string>

#include "engine/core/Object.h"

class levelButton : public kf::Behaviour {
 public:
  int id = 0;
  kf::Object* lockMark = nullptr;  // shown while locked

  static constexpr int kBonusId = 11;
  static constexpr int kLastLevel = 9;

  // Whether a button with this id starts a level or the bonus world.
  static bool startsSomething(int id) { return (id >= 1 && id <= kLastLevel) || id == kBonusId; }
  // The number a caption says, or 0 when it is not a plain decimal number.
  static int captionNumber(const std::string& text);

  void onEnable() override;
  void start() override;

  void clkLevel();

 private:
  void takeIdFromCaption();
};
