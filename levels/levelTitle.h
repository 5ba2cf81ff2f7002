// The level's title as it opens: text 70 to 78 for levels 1 to 9, in the language shown, on the
// level frame's interface over the white cover. It stays while the cover fades out and a little
// after, then fades away; a scene outside the nine levels shows nothing. Frame-counted, as the
// menu's fades are, so a help window opened at once does not keep it on the screen.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

class levelTitle : public kf::Behaviour {
 public:
  kf::UiText* text = nullptr;  // the title's text; its colour's alpha is faded
  int hold = 150;              // frames shown whole
  int fade = 30;               // frames to fade away

  static constexpr int kFirstTitle = 70;  // level 1's; level n's is kFirstTitle + n - 1

  int frames = 0;  // since the level opened
  float alpha = 1;

  // The title text of level `level` in the language loaded, empty outside 1 to 9.
  static const std::string& titleOf(int level);

  void start() override;
  void update() override;

 private:
  float full_ = 1;  // the text's own alpha
};
