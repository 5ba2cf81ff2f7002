// Room 2's caption (chapter 5). The room itself is its drag platforms, the pit's return point and
// the key door into room 3, all scene content; this only writes the narrator's line, at once or
// after a delay.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class room2scr : public kf::Behaviour {
 public:
  kf::Object* text = nullptr;  // the caption's object
  kf::TextMesh* tm = nullptr;
  std::string tft;  // the caption waiting for setText2

  static inline room2scr* instance = nullptr;

  static constexpr int kCaption = 14;  // "IT’S ALL IN\nYOUR HANDS"

  void awake() override;
  void start() override;
  void onDestroy() override;

  void setText(const std::string& str);
  void setText(const std::string& str, float tt);
  void setText2();
  std::string caption() const { return tm ? tm->text : std::string(); }
};
