// A button whose picture carries words: swaps the picture by language when shown, and at once on
// refresh() (the menu's language switch calls it on the buttons that are on screen).
#pragma once

#include "engine/core/Object.h"

class LocButton2 : public kf::Behaviour {
 public:
  kf::Sprite rus, eng;
  int l = 0;  // language last applied; the scene designs these in English

  void onEnable() override;
  void refresh();
};
