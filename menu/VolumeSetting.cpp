/*
 * Steps one of two shared volume settings, chosen by isMusic, and rereads it for the label
 * whenever the row is enabled or pressed.
 */
#include "menu/VolumeSetting.h"

#include <string>

#include "core/MyConst.h"
#include "core/Settings.h"
#include "core/Sound.h"

int VolumeSetting::value() const { return isMusic ? MyConst::musicVolume : MyConst::soundVolume; }

void VolumeSetting::onEnable() { show(); }

void VolumeSetting::up() { change(settings::kVolumeStep); }

void VolumeSetting::down() { change(-settings::kVolumeStep); }

void VolumeSetting::change(int by) {
  if (isMusic)
    settings::setMusicVolume(MyConst::musicVolume + by);
  else
    settings::setSoundVolume(MyConst::soundVolume + by);
  // The value is read back after the setter has run, so the label shows what was stored, not the
  // sum asked for.
  show();
  playIfSoundOn(sClick);
}

void VolumeSetting::show() {
  if (kf::alive(label)) label->text = std::to_string(value()) + "%";
}

KF_REGISTER(VolumeSetting) {
  c.field("isMusic", &VolumeSetting::isMusic);
  c.field("label", &VolumeSetting::label);
  c.field("sClick", &VolumeSetting::sClick);
  c.op("up", &VolumeSetting::up);
  c.op("down", &VolumeSetting::down);
}
