// Chapter 3: one arrow is still missing; its piece hides on the pause panel's Continue button.
#pragma once

#include "story/room1/partCore.h"

class part4 : public partCore {
 public:
  void onEnable() override;
};
