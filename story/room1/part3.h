// Chapter 2: the narrator hands out the jump button, and only that one; the missing arrows are
// props of the room (the springy spot and the loose arrow piece).
#pragma once

#include "story/room1/partCore.h"

class part3 : public partCore {
 public:
  void onEnable() override;
};
