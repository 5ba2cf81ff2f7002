// The Java side of the device bridge, reached through JNI: the plug-in class
// ru.ovenmoth.kettlefern3.Bridge with its static `cont(Activity)` and `float getLight()`. Built
// for Android (and by the JNI test on a desktop JDK); elsewhere this header declares nothing.
//
// Every call comes from the game's main thread: `connect` attaches it to the virtual machine,
// takes global references to both classes and the activity, and hands the activity to `cont`;
// `getLight` is one static call into a plug-in that answers from its cached reading. A Java
// exception is cleared and reported as a failure, never left pending.
#pragma once

#if defined(__ANDROID__) || defined(KF_JNI_TEST)
#define KF_BRIDGE_JNI 1
#else
#define KF_BRIDGE_JNI 0
#endif

#if KF_BRIDGE_JNI
#include <jni.h>

#include <string>

namespace bridge_jni {

inline constexpr const char* kBridgeClass = "ru/ovenmoth/kettlefern3/Bridge";
// The engine's Android player (SDL's activity) keeps the running activity in a static field.
inline constexpr const char* kPlayerClass = "org/libsdl/app/SDLActivity";
inline constexpr const char* kActivityField = "mSingleton";
inline constexpr const char* kActivitySig = "Lorg/libsdl/app/SDLActivity;";

struct Connection {
  JavaVM* vm = nullptr;
  jclass bridge = nullptr;     // global reference
  jclass player = nullptr;     // global reference
  jobject activity = nullptr;  // global reference
  jmethodID getLight = nullptr;
  std::string error;  // why connect failed
};

// The five steps of the connection, in order; false with `out.error` set on the first failure.
bool connect(JavaVM* vm, const char* playerClass, const char* activityField,
             const char* activitySig, Connection& out);
// The plug-in's reading, or `fallback` when not connected or the call threw.
float getLight(const Connection& c, float fallback);
// Drops the global references.
void disconnect(Connection& c);

}  // namespace bridge_jni
#endif
