// The sad-end button of the main page: straight into the bonus world.
#pragma once

#include "engine/core/Object.h"

class SadEndButton : public kf::Behaviour {
 public:
  void click();
};
