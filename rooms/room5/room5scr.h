// Room 5: the outdoor screen above room 4, chapters 15 to 18, up to the way into the house.
// 15: the player rubs the hero (holds a finger near him for more than 3 s): a campfire rises.
// 16: the player hides the game (the Home key, seen only as the loss of focus): the house appears.
// 17: a flame carried from the campfire to the fire detector sets off the alarm; the rain puts the
//     fire out for good ("fire" = 1) and waters the pot, whose tree then grows a step with each day
//     the sun dial runs forwards (and shrinks with each day run backwards). The hero pushes the pot
//     to the edge, rides the tree up, takes the key and goes in: by day chapter 18, by night 19.
// 18: the house by day was left again; going in at night now needs no key.
//
// A finger rubs only while it is down: on a desktop a mouse that merely hovers over the hero does
// not count.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/render/Render.h"
#include "story/Stage.h"

class gorshokScr;

// On the story's stage (StageId::Room5): its cell of chapter 16 is the caption of the fire.
class room5scr : public kf::Behaviour, public Stage {
 public:
  kf::Object* text = nullptr;   // the caption
  kf::Object* fire = nullptr;   // the campfire
  kf::Object* home = nullptr;   // the house
  kf::Object* fire1 = nullptr;  // the flame the finger carries
  kf::Object* fire2 = nullptr;  // the fire detector
  kf::Object* rain = nullptr;
  kf::Object* nofire = nullptr;          // the campfire put out
  kf::Object* key = nullptr;             // the room's key pickup
  kf::SpriteRenderer* sunset = nullptr;  // the darkening cover, (0, 0, 0, alpha)
  gorshokScr* gorshok = nullptr;         // the flower pot
  kf::Vec2 fireXY;                       // the campfire's local y as it starts to rise, and risen
  kf::AudioSource* portalOpen = nullptr;
  kf::AudioSource* auS = nullptr;  // the door refuses
  kf::TextMesh* tm = nullptr;
  bool isHome = false;      // the game lost focus during chapter 16
  bool isAlarm = true;      // the detector is armed
  float shelf = 0;          // when the current rubbing began; 0 none
  kf::Vec3 vec;             // the pointer's world point
  kf::Vec3 firevec;         // the campfire's local position
  bool isFire = false;      // the campfire is rising
  float di = 0;             // the rise, 0 to 1
  bool isTakeFire = false;  // a flame is being carried
  int days = 0;             // the pot's growth: 0 before the rain, then 1 to 4

  static inline room5scr* instance = nullptr;

  static constexpr float kRubRadius = 3, kRubSeconds = 3;
  static constexpr float kDetectorReach = 0.9f;
  static constexpr float kRiseStep = 0.025f;       // of the campfire's rise, per frame
  static constexpr kf::Vec3 kFlameRest{5, -3, 0};  // local
  static constexpr kf::Vec3 kKeyHome{7, 1, 0};     // local

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void layOut(int chapter, Cell cell) override;
  void onFocus(bool focused) override;

  void enterToHouse();
  void touchFire(bool tch);
  void dayGo(bool day);
  void keyBack();
  void setText28();
  void setText30();
  void setText(const std::string& s);
  void setText(int n);  // the number in its decimal form
  void setAlarm() { isAlarm = true; }

 private:
  void rub();
  void detector();
  void caption(int textId);
};
