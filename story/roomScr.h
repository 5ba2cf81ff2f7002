// The story director: one per story scene. Holds the chapter number (the single source of truth
// during play, persisted on every change), lays chapters out through the chapter table, plays the
// story's sounds, drives the music volume and, after every frame, decides where the camera goes.
// It knows the rooms only as stages (story/Stage.h).
//
// isAuto, isBoy and isSwitch are statics so that rooms can reach them both through the class and
// through `instance`; awake() gives them their start values on every scene load.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

class girlScr;

// The story's sound effects, as playSound numbers them: the numbers are the ones scene bindings
// pass, so they never change.
enum class Sfx {
  Start = 0,   // the START word of the first room
  Boom = 1,    // restarts if already playing
  Button = 2,  // the game buttons
  Alarm = 3,   // the smoke detector: the alarm and the rain together
  None = 4,
  Click = 5,  // every button of the story's interface
  Key = 6,    // a character takes the key
  Door = 7,
  Die = 8,
  Stone = 9,   // dragged stones and sliding doors; never restarted while playing
  Crack = 10,  // a pad button cracks, a block breaks
};

class roomScr : public kf::Behaviour {
 public:
  int startLevel = -1;  // 0 or more: start at this chapter (the stored one is left alone)
  girlScr* girl = nullptr;
  std::vector<kf::Object*> floors;  // 0 room 1, 1 rooms 2-4, 2 room 5, 3 house, 4 the stretch
  std::vector<kf::Object*> parts;   // room 1's chapter objects, index = chapter 0..5
  bool isStart = false;             // already laid out: the loader is skipped at start
  kf::Color myTextColor{1, 1, 1, 1};
  kf::AudioSource* music = nullptr;
  kf::Object* pl_tr = nullptr;
  kf::Object* cam_tr = nullptr;
  kf::Vec3 camVec{0, 10.5f, -10};  // what the camera policy follows
  kf::AudioSource* sJump = nullptr;
  kf::AudioSource* sButton = nullptr;
  kf::AudioSource* sClick = nullptr;
  kf::AudioSource* sDie = nullptr;
  kf::AudioSource* sStone = nullptr;
  kf::AudioSource* sBoom = nullptr;
  kf::AudioSource* sKey = nullptr;
  kf::AudioSource* sDoor = nullptr;
  kf::AudioSource* sKeyAndStone = nullptr;
  kf::AudioSource* sAlarm = nullptr;
  kf::AudioSource* sRain = nullptr;

  static inline int progress = 0;
  static inline roomScr* instance = nullptr;
  static inline int roomIdx = 0;
  static inline int roomIdy = 0;
  static inline int nowRoom = 0;        // 0 room 1, 1 room 2, 2 room 3: which one is on screen
  static inline bool isAuto = true;     // the camera policy runs
  static inline bool isBoy = true;      // the pad drives the hero (else the girl)
  static inline bool isSwitch = false;  // the camera glides to the newly controlled character

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;  // the camera policy
  void onDestroy() override;

  void playSound(int soundId);
  void playSound(Sfx id) { playSound(int(id)); }
  // Through the live director; nothing while there is none.
  static void sound(Sfx id);
  static void stopStone();  // the stone grinding, through the director when there is one
  void stopSound(int soundId);
  void stopSound0();
  void plus();
  void plus(int prog);
  void didProgress();
  void loadlLevel(int partId);  // the chapter table (chapterTable.cpp)
  void SetCam(float x, float y);
  void SetMusicVolume(float new_volume, bool f_smooth);
  void switchPlayer();
  void nowId(int x, int y);

 private:
  void snapRooms(bool clampFirst);
  void keepHeroInView();
  void followCharacter();
  void followSuperKey();
  kf::Object* floor(size_t i) const { return i < floors.size() ? floors[i] : nullptr; }
  void activateFloor(size_t i);
  void activateFloors(unsigned groups);  // bit i: floors[i]
  void layoutChapter(int partId);

  bool heroAstride_ = false;  // the camera stands off a screen's centre to show all of the hero
};
