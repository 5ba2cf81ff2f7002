// The first room's last chapter object: it only carries the music up a step.
#pragma once

#include "story/room1/partCore.h"

class part6 : public partCore {
 public:
  void onEnable() override;
};
