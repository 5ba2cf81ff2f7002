// Process-wide game state: screen metrics, the player's settings and the few flags that must
// outlive a scene load. Nothing here is persisted; the settings are re-read from the store by the
// menu's boot (mainScr), and everything returns to these initial values at a restart (and at
// resetGameState(), whose part in MyConst.cpp repeats them).
#pragma once

#include "engine/core/Math.h"

class MyConst {
 public:
  MyConst() = delete;

  // Screen metrics; meaningful only after init(), which the story director runs on creation.
  // SCR_W and SCR_H are the pixels the world is drawn in: the screen less the camera's bars.
  static inline float SCR_W = 0;
  static inline float SCR_H = 0;
  static inline float GAME_W = 16;  // rooms are 16 world units wide
  static inline float GAME_H = 0;
  static inline float pX = 0;  // world units per screen pixel
  static inline float pY = 0;

  // Settings: language 0 English, 1 Russian; sound and music 1 on, 0 off.
  static inline int lang = 1;
  static inline int sound = 1;
  static inline int music = 1;
  // How loud music and sound effects are when on, 0 to 100 (the "musicVolume" and "soundVolume"
  // keys). Volume 0 is quiet, not off: the toggles above alone say off.
  static inline int musicVolume = 100;
  static inline int soundVolume = 100;

  // The game runs on a desktop (keys, a gamepad, a window) rather than on a phone: help texts then
  // name the desktop's stand-ins for the phone's gestures, Escape on the menu asks before quitting
  // and the rate buttons open the game's own page. Not reset with the rest: it is the machine's.
#if defined(__ANDROID__)
  static inline bool desktop = false;
#else
  static inline bool desktop = true;
#endif

  static inline int playingLevel = 1;

  // Level 5's "found" flags; they must survive reloads of that level's scene.
  static inline bool flag5_1 = false;
  static inline bool flag5_2 = false;
  static inline bool flag5_3 = false;
  static inline bool flag5_4 = false;

  // Key hand-over of chapter 23: 0 none, 1 key picked up in chapter 23, 2 then the share page
  // was opened.
  static inline int isKeyOn23 = 0;

  static inline kf::Vec3 mousePosition{0, 0, 0};

  static void init();
  // The pointer in world units through the main camera, z = 0; also kept in mousePosition.
  static kf::Vec3 mousePos();
  static bool equal(float v1, float v2, float d);        // |v1 - v2| < d
  static bool equal(kf::Vec3 v1, kf::Vec3 v2, float d);  // dist(v1, v2) < d
  static float dist(kf::Vec3 v1, kf::Vec3 v2);           // x and y only
  // Room index of a world coordinate. Not floor(): whole numbers at or below 0 land one lower
  // (0 -> -1, -1 -> -2), and the room grid is laid out to match.
  static int minRoud(float val);
};
