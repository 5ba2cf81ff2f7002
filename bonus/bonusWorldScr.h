// The director of the bonus world (scene 13), the sad ending: a strip of screens 14 units apart
// that the level hero walks through to the right. It sits on "_Scriptor", where the girls and the
// camera triggers look it up (bonusWorldScr::find); it has no worldScr beside it, so the scene's
// pad drives the hero through his own go... operations.
//
// A girl reached scrolls the camera to her screen (0.4 units a physics step); the first hands the
// hero to the finger carrier and shows caption 0, the second gives him his legs back and shows
// caption 1, the third silences the music. A camera trigger cuts the camera to its own point and
// leaves the scroll's x alone; the one with id 3 brings in the rain. When the last girl has faded
// the end begins: the closing animation, the camera drifting on alone (0.01 a step) to x 84.5,
// a black sheet fading in, and a second later the closing picture with the first music. A tap
// then (or Escape at any time) goes back to the menu. Nothing is stored.
//
// The hero is never off the shown screen: between the scrolls and the cuts, the camera goes no
// further from him than keeps him in the picture (and never left of the first screen), so a scroll
// that would leave him behind waits for him, and the camera comes back with him if he turns back.
//
// Music obeys the player's setting everywhere: the rain and the closing picture's music start
// only while music is on, and whichever is in use is what the music switch starts and stops.
#pragma once

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/render/Render.h"

class bonusWorldScr : public kf::Behaviour {
 public:
  kf::Object* boy = nullptr;       // the hero (his body and lvlPlayerScr)
  kf::Object* taskalka = nullptr;  // the finger carrier, off until the first girl
  kf::Object* endanim = nullptr;   // the closing animation, off until the end
  kf::Object* myCam = nullptr;     // the camera
  kf::AudioSource* mus = nullptr;  // the music in use: the one the music switch governs
  kf::AudioSource* click = nullptr;
  kf::AudioSource* rain = nullptr;  // takes over from the music at the camera trigger 3
  kf::AudioSource* mf = nullptr;    // the first music, kept for the closing picture
  kf::SpriteRenderer* black = nullptr;
  std::vector<kf::Object*> texts;  // captions; 0 and 1 are shown by the first two girls
  int posid = 0;                   // the screen the camera is on or scrolling to
  bool moveFlag = false;           // scrolling to screen posid
  float speed = 0.4f;              // scroll per physics step
  kf::Vec3 vec;                    // the camera position being driven
  kf::Object* b1 = nullptr;        // scene parts hidden when the end begins
  kf::Object* b2 = nullptr;
  kf::Object* b3 = nullptr;
  kf::Object* b4 = nullptr;
  kf::Object* b5 = nullptr;
  kf::Object* f2 = nullptr;  // the closing picture
  kf::Color clr{0, 0, 0, 0};
  bool isend = false;   // the camera drifts
  bool isend2 = false;  // the black sheet fades in
  bool fin = false;     // the closing picture is up; a tap leaves

  static constexpr float kScreen = 14;  // units between screens
  static constexpr float kDriftStep = 0.01f;
  static constexpr float kDriftEnd = 84.5f;  // the sheet starts here
  static constexpr float kBlackStep = 0.005f;
  static constexpr float kFinDelay = 1;  // seconds from a full sheet to the picture
  static constexpr int kRainView = 3;
  static constexpr int kScene = 13;
  // Half the finger's grip ring around him (his picture is narrower), and a little: he stays whole
  // in view, and so does the ring a finger must find.
  static constexpr float kHeroHalf = 0.95f;

  // The director on "_Scriptor" of the running scene, null when there is none.
  static bonusWorldScr* find();

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;

  void playSound(int sID);
  void next(int id);
  void fastNext(int id, float xx, float yy);
  void goend();
  void goend2() { isend = true; }
  void showFin();

 private:
  void carrier(int id);
  void caption();
  void setCamera(kf::Vec3 p);
  void keepHeroInView();

  float aimX_ = 0;  // the x of the screen the story has put the camera on (scroll or cut)
};
