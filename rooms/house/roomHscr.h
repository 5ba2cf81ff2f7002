// The house, chapters 18 to 26, on the house floor group's own root. By day it is only a room to
// leave again; by night a gravestone reads "RIP " and the year of the first visit, and setting the
// device's date back before that year brings the girl back (chapter 20). From then on the hero
// and the girl cross the house's sections together: each chapter ends when both are past the
// section's threshold, and from chapter 21 on each change is covered by a fade to black, at whose
// darkest point the next section is laid out. The fade into chapter 27 gives the floor of the last
// room back and ends this script's group.
//
// Inside the house the two walk through each other (their boxes share a negative collider group):
// she meets him only on his head, where the riding platform carries her, and neither shoves the
// other along the floor. Outside it, in the last room, he may stand on her again.
//
// The year is persisted ("year", 0 none) the moment it is recorded or cleared, so a kill of the
// program never loses it; the chapter is persisted by the director as each threshold is crossed,
// and the chapter table lays out the same places the fade does.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/render/Render.h"
#include "story/Stage.h"
#include "story/chapterTable.h"

// On the story's stage (StageId::House): its cells of chapters 19 to 26 turn it to night, show
// each chapter's section first, take the girl's picture away and, once the girl has been handed
// the key of section 23, its own key.
class roomHscr : public kf::Behaviour, public Stage {
 public:
  kf::Object* vDay = nullptr;  // the house's day view
  kf::Object* vNight = nullptr;
  kf::Object* h0 = nullptr;  // the sections; h2 to h6 shown from chapters 22 to 26
  kf::Object* h2 = nullptr;
  kf::Object* h3 = nullptr;
  kf::Object* h4 = nullptr;
  kf::Object* h5 = nullptr;
  kf::Object* h6 = nullptr;
  kf::Object* girl = nullptr;       // the girl as she stands up in the house
  kf::Object* keyOn23 = nullptr;    // the key of section 23
  kf::Object* girlImage = nullptr;  // her picture by the grave
  kf::Object* text20 = nullptr;     // shown when she comes back (and in every later chapter)
  kf::Object* text21 = nullptr;
  kf::TextMesh* text1 = nullptr;    // the gravestone's inscription
  kf::TextMesh* text2 = nullptr;    // chapter 21's caption
  kf::AudioSource* sCls = nullptr;  // the door refusing
  kf::AudioSource* sOpn = nullptr;  // the door opening
  bool isDay = false;
  int year = 0;     // the recorded year
  int perehod = 0;  // fade: 0 none, 1 darkening, 2 holding black, 3 clearing
  float alp = 0;    // fade alpha, or frames held black

  static inline roomHscr* instance = nullptr;

  // Where the girl stands up when she comes back: where chapter 20 places her.
  static constexpr kf::Vec2 kGirlUp = chapters::kRows[20].girlAt;
  // The fade, per frame: alpha steps, and how many frames it holds black.
  static constexpr float kFadeStep = 0.04f;
  static constexpr int kHoldFrames = 20;
  // Section 26: the trapdoor drops him into a pit below the screen, where he waits for her; the
  // camera goes down until the screen's bottom is just under the pit's floor, which keeps both in
  // view at any shape of screen (and no more of the world than the house's art covers).
  static constexpr kf::Vec2 kCam26{141, 0};
  static constexpr float kPit26 = -4, kPitBottom26 = -9.2f;
  static constexpr int kCaption21 = 37;  // "She was afraid\nof nothing"
  // The stone's words before the year (text 34 of the table carries this year already).
  static constexpr const char* kRip = "RIP ";
  // The collider group the hero's and the girl's boxes share while the house runs.
  static constexpr int kPassThrough = -1;

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onDisable() override;
  void onFocus(bool focused) override;
  void onDestroy() override;
  void layOut(int chapter, Cell cell) override;

  void toNight();
  void toDay();
  void leaveHouse();
  // Reads the device's year against the recorded one; brings the girl back when it is earlier.
  void dateCheck();
  // The chapter's section, characters and camera, at the fade's darkest point.
  void arrange(int chapter);
  // Where both characters must be for `chapter` to end; false for a chapter without one.
  static bool bothPast(int chapter, kf::Vec2 hero, kf::Vec2 girl);

 private:
  void next(int chapter);  // the chapter moves on under a fade
  void fade();
  void showPit(bool down);
  // The hero's and the girl's boxes pass through each other (on) or touch again (off).
  void passThrough(bool on);
  kf::Object* girlObject() const;
};
