/*
 * Switches fullscreen from a menu row and keeps the row's two labels in step with the setting.
 * update() compares the two every frame, so a change made elsewhere shows as well.
 */
#include "menu/FullscreenButton.h"

#include "core/MyConst.h"
#include "core/Settings.h"
#include "core/Sound.h"

void FullscreenButton::onEnable() {
  if (!MyConst::desktop && kf::alive(row)) {
    row->setActive(false);
    return;
  }
  // Neither 0 nor 1, so the show() below cannot return early and sets both labels afresh.
  shown_ = -1;
  show();
}

void FullscreenButton::update() { show(); }

void FullscreenButton::click() {
  playIfSoundOn(sClick);
  settings::setFullscreen(!settings::fullscreen());
  show();
}

void FullscreenButton::show() {
  const int on = settings::fullscreen() ? 1 : 0;
  if (on == shown_) return;
  shown_ = on;
  if (kf::alive(onLabel)) onLabel->setActive(on == 1);
  if (kf::alive(offLabel)) offLabel->setActive(on == 0);
}

KF_REGISTER(FullscreenButton) {
  c.field("row", &FullscreenButton::row);
  c.field("onLabel", &FullscreenButton::onLabel);
  c.field("offLabel", &FullscreenButton::offLabel);
  c.field("sClick", &FullscreenButton::sClick);
  c.op("click", &FullscreenButton::click);
}
