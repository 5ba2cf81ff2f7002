// An interface text designed in Russian; it reads the table only when the language differs from the
// one it last showed, so the designed text stays as long as the game runs in Russian.
#pragma once

#include "engine/core/Object.h"

class UITextLoc : public kf::Behaviour {
 public:
  int id = 0;
  int l = 1;  // language last shown; the scene designs these in Russian

  void onEnable() override;
};
