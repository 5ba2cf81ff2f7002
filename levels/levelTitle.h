// The level's title as it opens: texts 70 to 78, in the language shown, on the level frame's
// interface over the white cover. The table holds level 6's title (74, "IQ test 2": the device
// turned round) before level 5's (75, "Find all the flowers": the flower hunt); every other level
// n has text 69 + n. It stays while the cover fades out and a little
// after, then fades away; a scene outside the nine levels shows nothing. Frame-counted, as the
// menu's fades are, so a help window opened at once does not keep it on the screen.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

class levelTitle : public kf::Behaviour {
 public:
  kf::UiText* text = nullptr;  // the title's text; its colour's alpha is faded
  int hold = 150;              // frames shown whole
  int fade = 30;               // frames to fade away

  // Text numbers of levels 1 to 9.
  static constexpr int kTitles[9] = {70, 71, 72, 73, 75, 74, 76, 77, 78};

  std::string title;  // what it shows
  int frames = 0;     // since the level opened
  float alpha = 1;

  // The title text of level `level` in the language loaded, empty outside 1 to 9.
  static const std::string& titleOf(int level);

  void start() override;
  void update() override;

 private:
  float full_ = 1;  // the text's own alpha
};
