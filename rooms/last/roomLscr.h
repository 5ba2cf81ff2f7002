// The last room: the stretch right of the first room walked back from the house, chapters 27 to
// 35, one puzzle a screen (platforms laid by a held pointer, the gravity room, the platform that
// vanishes when the hero stands still, the last door raised by both arrows), then the floating
// hero steered by tilt back to where the story began; three seconds there and the story starts
// again from chapter 0. The same stretch is open in chapters 2 to 6, walked the other way, and its
// far end hides the secret: the hero below its edge arms the pad's sequence, which opens the way
// down to the girl and the happy ending.
//
// The script sits on its own object outside the stretch's floor group, so that chapter 35 (laid
// out as the first room) still runs it; everything else waits for the stretch to be on. The loop
// stores chapter 0 and reloads the story, so the next pass starts from a scene as fresh as the
// first one. `platform` names a template: copies of a scene object would carry its
// short-lived-platform timer into the original.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "story/Stage.h"

class door2scr;
class girlScr;
class refreshScr;

// On the story's stage (StageId::Last): its cells of chapters 32 to 34 raise the last door (and
// show chapter 34's gradient), and it answers the pad when its buttons break or its secret is
// played.
class roomLscr : public kf::Behaviour, public Stage {
 public:
  kf::TextMesh* lastText = nullptr;  // the room's caption (texts 49 to 51)
  kf::Object* platform = nullptr;    // the template of the laid platforms
  kf::Object* corpse = nullptr;      // the old corpse lying by the secret
  kf::Object* gr = nullptr;          // the gravity room (gravRoom)
  kf::Object* platform30 = nullptr;  // vanishes when the hero stands still
  kf::Object* lastDoor = nullptr;    // between x 0 and 11
  kf::Object* black = nullptr;       // a dark cover of the room
  kf::Object* gbText = nullptr;      // chapter 27's caption, once the hero climbs away
  girlScr* girl = nullptr;           // the girl, steerable: she walks into the happy ending
  kf::Object* grad = nullptr;        // the gradient of chapter 34
  kf::Object* buttonL = nullptr;     // moved into the pit when the secret is found
  std::vector<kf::Object*> rooms;    // 0: chapter 27's props, shown by the house
  door2scr* lastestDoor = nullptr;   // the trapdoor over the way down to the girl
  kf::Vec2 vec2;                     // velocity being written to the hero
  kf::Vec3 vec;                      // the pointer's world point, or the acceleration
  kf::Vec3 pp;                       // the hero's position this frame
  bool flag = false;                 // a platform was laid less than 0.3 s ago
  bool flag30 = false;               // the hero stands still in the vanishing platform's screen
  float time = 0;                    // when the last platform was laid
  float time2 = 0;                   // when chapter 35's wait began (0: not yet)
  refreshScr* refr = nullptr;
  bool flagL = false;  // the last door is up
  bool flagLastLevel = false;
  kf::Rigidbody* brb = nullptr;  // the corpse's body
  bool flagRest = false;         // the happy ending's load is asked for
  float alp = 0;                 // the closing fade
  bool flagEnd = false;          // the happy ending has begun
  // Each wait has its own clock: one shared clock let standing still count towards both arrows.
  float time30 = 0;  // when the hero began to stand still
  float timeL = 0;   // when both arrows began to be held (0: not held)
  // The walk right of chapters 2 to 6 has its own captions, hidden later in the story.
  std::vector<kf::Object*> walkCaptions;
  std::string platformName;  // the template that `platform` is

  static inline roomLscr* instance = nullptr;
  // The turned room's stretch of x, and how far inside the next screen he stands up on leaving it.
  static constexpr float kGravityFrom = 40, kGravityTo = 56, kStepIn = 0.5f;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void layOut(int chapter, Cell cell) override;
  void padBroken() override { part32done(); }
  void padSecret() override { lldooropen(); }

  void part32done();   // the pad's last button broke: the hero floats
  void restartGame();  // the happy ending's scene
  void lldooropen();   // the secret's trapdoor opens

 private:
  bool stretchOn() const;
  void stretchShown();
  void platforms(float now);
  void gravityRoom();
  void standStill(float now);
  void lastDoorUp(float now);
  void steer();
  void walkBack();
  void loop(float now);
  void captions();
  void secret();
  void pitCamera();
  void happyEnd();
  void setChapter(int chapter);

  bool stretchWasOn_ = false;
  int doorFor_ = -1;       // the chapter the last door was last set for
  bool camTaken_ = false;  // the pit's camera is ours
  int captionFor_ = -1;    // the chapter the caption was last written for
};
