// The director of a level scene. It sits on the scene object named "_Scriptor", where every level
// script looks it up (worldScr::find). It tells which level runs, hands the pad to the hero, plays
// the click and the music, takes Escape back to the menu, and when the girl is reached starts the
// cover's fade-in and opens the next level; the cover then loads the next scene.
//
// The stored "level" is the highest level open. Finishing or skipping a level opens the one after
// it and never closes any: replaying level 2 after reaching level 5 keeps levels 3 to 5 open.
//
// A behaviour that wants the director when its scene is left (a destroy hook) must have looked it
// up before: while a scene unloads, "_Scriptor" may already be gone, and find() then says null.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

class lvlPlayerScr;
class lvlGhostGirl;
class levelEndBg;

class worldScr : public kf::Behaviour {
 public:
  int levelId = 0;  // 0: the scene's build index - 2
  lvlPlayerScr* boy = nullptr;
  lvlGhostGirl* girl = nullptr;  // wiring only
  levelEndBg* leb = nullptr;
  kf::AudioSource* sClick = nullptr;
  kf::AudioSource* sMusic = nullptr;
  bool isPass = false;  // the girl was reached
  bool isBoy = true;    // the pad drives the hero

  static constexpr const char* kObject = "_Scriptor";
  static constexpr int kFirstLevelScene = 3;
  static constexpr int kLevels = 9;
  static constexpr int kBonusScene = 13;

  // The director on "_Scriptor" of the running scene; null when there is none (a scene without
  // it, the bonus world, or a scene being left).
  static worldScr* find();
  // Stores `level` as the highest open one unless a higher one is stored already.
  static void openLevel(int level);

  void awake() override;
  void start() override;
  void update() override;

  void pass();
  void playSound(int sID);

  void clkLeft();
  void clkRight();
  void clkJump();
  void upLeft();
  void upRight();

 private:
  bool heroFree() const;
};
