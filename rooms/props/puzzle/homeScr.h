// The area in front of the house door: the action button (`doit`) shows while a character stands
// there and hides when the character walks away.
#pragma once

#include "engine/core/Object.h"

class homeScr : public kf::Behaviour {
 public:
  kf::Object* doit = nullptr;  // the action button
  bool isOn = false;

  void onTriggerEnter(kf::Collider* other) override;
  void onTriggerExit(kf::Collider* other) override;

  bool buttonLogged = false;  // bookkeeping: a missing button is logged once

 private:
  void show(bool on);
};
