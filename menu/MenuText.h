// A label of the menu's own controls (Back, Yes, No, the page titles) that the text table has no
// entry for. Unlike the table's texts it follows a language switch at once: the language button
// sits on a page full of these labels, and the player must see the switch take effect.
#pragma once

#include <string>

#include "engine/core/Object.h"

class MenuText : public kf::Behaviour {
 public:
  std::string eng, rus;
  int l = -1;  // language last shown

  void onEnable() override;
  void update() override;
};
