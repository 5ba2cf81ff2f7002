// Room 3 (chapter 6): the hero brings a key, the player takes it from him with a tap, carries it
// under the finger and drops it on the floor button, which holds the lift up while anything lies
// on it. Riding the raised lift out of the room opens room 4 (chapter 7).
//
// The key is in one of three states: with the hero (`key` hidden), under the finger (`drop`, its
// box a trigger so it passes through the scenery) or lying in the room (solid, falling). Once the
// story is past this room the lift stays up: it is the floor that room 4 starts on.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class gameButtonScr;

class room3scr : public kf::Behaviour {
 public:
  kf::Object* button = nullptr;  // carries the gameButtonScr
  kf::Object* lift = nullptr;
  gameButtonScr* gbs = nullptr;
  kf::Object* key = nullptr;         // the key the finger carries and drops
  kf::Object* key1 = nullptr;        // the chapter's pickup, put back on a reset
  float speed = 0.1f;                // lift travel per physics step
  kf::Vec3 vec1{-17.3f, 3.58f, 0};   // the lift's local position down
  kf::Vec3 vec2{-17.3f, 12.58f, 0};  // and up
  kf::Vec3 vec3;                     // where the carried key goes
  kf::TextMesh* tm = nullptr;
  kf::Object* text = nullptr;
  bool drop = false;  // the finger carries the key

  static inline room3scr* instance = nullptr;

  static constexpr int kCaption = 15;      // "HOW DO YOU PRESS IT?"
  static constexpr float kReach = 1.5f;    // a tap this close to the hero (in x and in y) takes it
  static constexpr float kKeyTooHigh = 3;  // the hero above this lets go of a carried key
  static constexpr float kOut = 5.5f;      // the hero above this on the raised lift leaves
  static constexpr kf::Vec2 kRespawn{-25, 0.5f};
  static constexpr float kLanded = 1e-8f;  // squared distance of a lift step that only lands it
  // The carried key is kept on this part of the world's picture (fractions of it, from the bottom
  // left), clear of the pad and of the top bar.
  static constexpr kf::Vec2 kHoldX{0.1f, 0.9f};
  static constexpr kf::Vec2 kHoldY{0.28f, 0.8f};

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;

  void setText(const std::string& str);
  void refresh();
  std::string caption() const { return tm ? tm->text : std::string(); }

 private:
  void release();
  void follow();
  void moveLift(kf::Vec3 at, kf::Vec3 to);
  void stopLift();
  void leave();
  bool pastRoom() const;
};
