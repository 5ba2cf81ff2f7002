// Room 4: the upper corridor above rooms 2 and 3, chapters 7 to 14, left by the climb into
// chapter 15. The script moves the chapters on by the hero's place, runs the light puzzle that
// the ride up from room 3 starts (the screen turns dark or white and asks for the other
// brightness), holds the door of chapter 11 open while a finger rests on NOT, and counts the
// steps of chapter 14 (`flag4`, which the camera and the super key read too).
//
// The light is read through HostBridge; with no bridge, or one that failed, it counts as bright,
// and as the player then has no way to change it the puzzle is passed at once.
// Whenever chapter 6 begins (opened from the menu, laid out again, or reached through room 2's
// key door) the platform over room 3's lift shaft is taken away, so that the lift can carry the
// hero up through it, and the pad lock that the measurement sets is lifted again, so a restart
// or a trip to the menu before the puzzle is solved never leaves the pad dead.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Render.h"
#include "story/Stage.h"

class gameButtonScr;
class isTouch;

// On the story's stage (StageId::Room4) it lays out its own cells of chapters 6 and 8 to 14 (the
// shaft, the super key's place and its fall), answers plus(6) and tells the camera of chapter 14
// where the key is.
class room4scr : public kf::Behaviour, public Stage {
 public:
  bool blacked = false;  // the light was measured in this run of the room
  bool p10 = false;      // the chapter-10 platform is rising
  int isLight = -1;      // -1 not measured, 0 measured dark, 1 measured bright, 3 solved
  kf::Vec3 vect;         // key position being written at chapter 10
  kf::TextMesh* tm = nullptr;
  kf::Object* platf = nullptr;  // shown by room 3 on its exit (doit)
  kf::Object* black = nullptr;  // the full-screen cover and its two gradient edges
  kf::Object* blackGrad = nullptr;
  kf::Object* blackGrad2 = nullptr;
  kf::Object* text = nullptr;      // the main caption
  kf::Object* button = nullptr;    // chapter 10's floor button
  kf::Object* plat2 = nullptr;     // raised by it
  kf::Object* isTouch_ = nullptr;  // the touch area over NOT ("isTouch" in scenes)
  kf::Object* door2 = nullptr;     // held open by the touch (a roomDoor)
  kf::Object* plat3 = nullptr;     // removed at chapter 14
  kf::Object* not_ = nullptr;      // shown while the door is held open ("not" in scenes)
  kf::Object* shadowGo = nullptr;  // shadow once the light puzzle is solved
  kf::TextMesh* tm2 = nullptr;     // chapter 14's caption
  gameButtonScr* btn2 = nullptr;   // chapter 14's second green button
  isTouch* isT = nullptr;
  bool flag2 = false;  // the touch holds the door open
  bool flag3 = false;  // set in the scene: chapter 13 does not move on
  int flag4 = 0;       // chapter 14: 0 waiting, 1 button down, 2 platform gone, 3 camera back
  kf::Object* newShadow = nullptr;  // shadow as chapter 15 begins
  float midLight = 99;              // above: bright; at or below: dark
  float xxx = 0;                    // the hero's x at chapter 10
  // The corridor's captions of chapters 9 to 14, in that order. Each stays empty until its
  // chapter begins, so none scrolls in half-read ahead of the spot it was written for.
  std::vector<kf::Object*> captions;

  static inline room4scr* instance = nullptr;

  // Where chapter 10's key comes back in: thrown out on one side of the screen it re-enters on
  // the other, while the hero stands between these two x by the wall.
  static constexpr float kWallFrom = -5, kWallTo = 0;
  static constexpr kf::Vec3 kPlat2Up{-3.05f, 5, 0};  // chapter 10's platform, raised (local)

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void layOut(int chapter, Cell cell) override;
  void jumpedTo(int chapter) override;
  KeyChase chase() const override;
  void chaseOver() override;

  void doit();   // room 3's exit shows the platform
  void doTwo();  // the super key falls in
  void pass7();  // the light puzzle solved
  void Pass(int arg);
  // Chapter 6 begins: the shaft open for room 3's lift, the super key hanging, and unmeasure().
  void beginChapter6();
  // The measurement, its cover and the pad lock are undone (not once the puzzle is solved).
  void unmeasure();

 private:
  void measure(float light);
  void caption(int textId, kf::Color c);
  void showCaptions(int chapter);
  void chapter10(float heroX);
  void chapter14(float heroY);
  kf::Object* hero() const;
  int captionsFor_ = -1;  // the chapter the corridor's captions were last written for
};
