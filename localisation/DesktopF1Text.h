// The help and pause windows' note that F1 lists the phone's gestures on a desktop. On a desktop
// its object shows that line (LocScr::desktopF1) in the language shown, in its own text or its
// first child's, each time it is shown; on a phone, where there is no F1, the object hides.
#pragma once

#include "engine/core/Object.h"

class DesktopF1Text : public kf::Behaviour {
 public:
  void onEnable() override;
};
