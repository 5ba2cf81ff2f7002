// Localised texts on scene objects. Each takes its text from the table (LocScr) by number.
#pragma once

#include <optional>

#include "engine/core/Object.h"

// A world-space caption. Acts once, before its first frame, and never follows a later switch.
class LocText : public kf::Behaviour {
 public:
  int id = 0;  // negative: keep the text designed in the scene
  int layer = 8;
  bool isMyText = false;  // the narrator's caption style: the scene's colour, fixed size

  // The colour of the narrator's captions in this scene, when the scene has one: the story
  // director sets it on creation and takes it back when it goes.
  static inline std::optional<kf::Color> narratorColor;

  void start() override;
};
