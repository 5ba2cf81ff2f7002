/*
 * Moves a panel by a fixed step per call; the last step may pass the goal by less than one step,
 * and the next call snaps it there and clears the flag.
 */
#include "core/PanelSlide.h"

bool slidePanel(kf::Object* panel, float rest, float drop, float speed, bool& in, bool& out) {
  const float down = rest - drop;
  if (in) {
    const float y = panel->localPosition().y;
    if (y > down) {
      panel->setLocalPosition({0, y - speed, 0});
    } else {
      panel->setLocalPosition({0, down, 0});
      in = false;
    }
  }
  if (!out) return false;
  const float y = panel->localPosition().y;
  if (y < rest) {
    panel->setLocalPosition({0, y + speed, 0});
    return false;
  }
  panel->setLocalPosition({0, rest, 0});
  out = false;
  return true;
}
