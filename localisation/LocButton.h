// An animated button whose word frames are pictures: hands the frames of the current language to
// the object's buttonAnim when shown, if they are not already the ones it has.
#pragma once

#include <vector>

#include "engine/core/Object.h"

class LocButton : public kf::Behaviour {
 public:
  std::vector<kf::Sprite> rus, eng;
  int l = 0;  // language last applied; the scene designs these in English

  void onEnable() override;
};
