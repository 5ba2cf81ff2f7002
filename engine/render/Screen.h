// The screen's size in pixels, for cameras and canvases: the window's, or the
// headless default. The runtime hands it its source while it runs, so that
// neither needs to know who owns the screen.
#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace kf {

struct Screen {
  static Vec2 size();  // 0 x 0 while no source is set
  static void setSource(std::function<Vec2()> source);
};

}  // namespace kf
