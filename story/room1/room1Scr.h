// The first room's caption: one world-space text that its chapters (and a few props and keys of
// later rooms) rewrite, at once or after a delay.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class room1Scr : public kf::Behaviour {
 public:
  kf::Object* text = nullptr;  // the caption's object
  kf::TextMesh* tm = nullptr;
  kf::Object* plats = nullptr;  // what the hero stands on; the opening takes it away
  std::string tft;              // the caption waiting for setText2

  static inline room1Scr* instance = nullptr;

  void awake() override;
  void onEnable() override;
  void start() override;
  void onDestroy() override;

  void setText(const std::string& str_for_text);
  void setText(const std::string& str_for_text, float tt);
  void setText2();
  std::string caption() const { return tm ? tm->text : std::string(); }

 private:
  void show(const std::string& str);
};

// Room 1's furniture is kept apart from floor group 0, whose room it fills. This keeps it shown
// and solid exactly while that group is, so a door or a shelf never hangs in the house or the
// last room, which use the same stretch of the world in later chapters.
class floorFollow : public kf::Behaviour {
 public:
  int floor = 0;  // index into the director's floor groups
  kf::Object* target = nullptr;

  void start() override;
  void lateUpdate() override;

 private:
  void follow();
};
