// The device bridge: the screen's light level that room 4's puzzle reads. A larger value is a
// brighter screen, on the phone's 0 to 255 scale; the room compares it with 99.
//
// On a phone the bridge connects once, on creation, to the Android plug-in
// ru.ovenmoth.kettlefern3.Bridge (`cont` with the running activity) and then asks its `getLight`
// every frame; the plug-in answers from a cached reading and never blocks. Elsewhere the level is
// the engine's Device brightness: a desktop's backlight where it has one, else the level set with
// F5/F6 or by a play script's `light`. Before any reading, with no bridge in the scene, or after a
// failed connection, the level counts as bright (one log line says why), and since the player
// then cannot change it, room 4 lets its light puzzle pass.
#pragma once

#include "core/android/BridgeJni.h"
#include "engine/core/Object.h"

class HostBridge : public kf::Behaviour {
 public:
  // Handles of the Android side (global references), empty elsewhere.
  void* androidClass = nullptr;           // the plug-in class
  void* androidClass2 = nullptr;          // the engine's Android player class
  void* playerActivityContext = nullptr;  // the running activity
  bool failed = false;                    // the connection failed: the level counts as bright

  static inline HostBridge* instance = nullptr;
  static constexpr float kBright = 255;  // what a bridge answers before any reading

  void awake() override;
  void onDestroy() override;

  float getLight();
  // The live bridge's reading, or bright when the scene has none.
  static float light();
  // A bridge that can tell a change of brightness: present and connected.
  static bool working();

 private:
#if KF_BRIDGE_JNI
  bridge_jni::Connection conn_;
#endif
};
