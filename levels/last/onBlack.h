// The darkness after the rescue. Each time it is enabled it stops the rescue's animator, shows its
// two objects (the caption and the light button), has the director write the caption, and starts
// two glitches: each hides and shows one entry of `lags` at 0.1-second beats a few times, rests 3
// to 15 seconds and picks another entry. The two never pick the same entry, and neither ever picks
// the last one of the list.
//
// So it takes three entries for both glitches to run. With two only the first runs, on entry 0;
// with fewer none does (the content check asks for three). Switched off, it stops its glitches and
// shows again an entry a blink had hidden.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class onBlack : public kf::Behaviour {
 public:
  kf::Object* go1 = nullptr;
  kf::Object* go2 = nullptr;
  kf::Object* lls = nullptr;  // carries the lastLevelScr
  kf::Animator* anmtr = nullptr;
  std::vector<kf::Object*> lags;
  bool inLag = false;  // not used
  bool flag = false;   // not used
  int i = 1, t = 1;    // the first glitch: its entry and the blinks it has left
  int ii = 1, tt = 1;  // the second

  static constexpr int kMinLags = 3;

  void onEnable() override;
  void onDisable() override;

  void goLag();
  void enab();
  void goLags();
  void enabs();

 private:
  // Entries a glitch may pick: all but the last.
  int pickable() const { return int(lags.size()) - 1; }
  // A random entry other than `other`; only called with two or more to pick from.
  int drawApart(int other) const;
  void setLag(int index, bool on);
};
