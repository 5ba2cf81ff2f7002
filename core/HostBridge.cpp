/*
 * Callers use the static light(), which reaches the current bridge through instance and asks its
 * getLight. Android builds with KF_BRIDGE_JNI read over the connection made in awake, and other
 * builds ask the engine's device. With no live bridge or a failed connection, kBright is the
 * answer.
 */
#include "core/HostBridge.h"

#include "core/GameState.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#if KF_BRIDGE_JNI && defined(__ANDROID__)
#include <SDL_system.h>
#endif

namespace {
bool missingLogged = false;
const GameStateReset kReset([] {
  HostBridge::instance = nullptr;
  missingLogged = false;
});
}  // namespace

void HostBridge::awake() {
  instance = this;
#if KF_BRIDGE_JNI && defined(__ANDROID__)
  JavaVM* vm = nullptr;
  if (auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv())) env->GetJavaVM(&vm);
  if (!bridge_jni::connect(vm, bridge_jni::kPlayerClass, bridge_jni::kActivityField,
                           bridge_jni::kActivitySig, conn_)) {
    failed = true;
    kf::log::warn("device bridge: " + conn_.error + "; the light counts as bright");
  }
  androidClass = conn_.bridge;
  androidClass2 = conn_.player;
  playerActivityContext = conn_.activity;
#endif
}

void HostBridge::onDestroy() {
#if KF_BRIDGE_JNI
  bridge_jni::disconnect(conn_);
  // These are copies of the handles held in conn_, so they are cleared together with the
  // disconnect.
  androidClass = androidClass2 = playerActivityContext = nullptr;
#endif
  // Another bridge's awake may have taken instance by now, and that one must stay published.
  if (instance == this) instance = nullptr;
}

float HostBridge::getLight() {
  if (failed) return kBright;
#if KF_BRIDGE_JNI && defined(__ANDROID__)
  return bridge_jni::getLight(conn_, kBright);
#else
  if (!kf::Engine::exists()) return kBright;
  return kf::Engine::get().device.brightness();
#endif
}

float HostBridge::light() {
  if (kf::alive(instance)) return instance->getLight();
  if (!missingLogged) {
    // Stays set until the game state is reset, so a caller asking every frame logs one line.
    missingLogged = true;
    kf::log::warn("no device bridge in this scene: the light counts as bright");
  }
  return kBright;
}

bool HostBridge::working() { return kf::alive(instance) && !instance->failed; }

KF_REGISTER(HostBridge) {
  c.field("failed", &HostBridge::failed);
  c.staticField("instance", &HostBridge::instance);
}
