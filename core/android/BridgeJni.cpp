/*
 * Looks up the Java classes, the activity and the methods once in connect, keeps them in a
 * Connection, and lets getLight call through them later. Lookups and calls are followed by threw,
 * because JNI forbids most calls while an exception is pending. A connect that fails partway
 * releases what it had already taken.
 */
#include "core/android/BridgeJni.h"

#if KF_BRIDGE_JNI

namespace bridge_jni {
namespace {

JNIEnv* attach(JavaVM* vm) {
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    // AttachCurrentThread's first argument is JNIEnv** on Android and void** in the desktop JDK.
#ifdef __ANDROID__
  if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
  return env;
}

bool threw(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

jclass globalClass(JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  if (threw(env) || !local) return nullptr;
  // FindClass gives a local reference, which does not outlive the native call; the global one
  // keeps the class usable for later getLight calls.
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

bool fail(Connection& out, std::string why) {
  // disconnect leaves the error text alone, so the reason survives the cleanup.
  out.error = std::move(why);
  disconnect(out);
  return false;
}

}  // namespace

bool connect(JavaVM* vm, const char* playerClass, const char* activityField,
             const char* activitySig, Connection& out) {
  // Must come before vm is replaced: the old references belong to the old machine.
  disconnect(out);
  out.vm = vm;
  JNIEnv* env = attach(vm);
  if (!env) return fail(out, "no Java virtual machine to attach to");
  out.player = globalClass(env, playerClass);
  if (!out.player) return fail(out, std::string("no class ") + playerClass);
  out.bridge = globalClass(env, kBridgeClass);
  if (!out.bridge) return fail(out, std::string("no class ") + kBridgeClass);

  jfieldID field = env->GetStaticFieldID(out.player, activityField, activitySig);
  if (threw(env) || !field)
    return fail(out, std::string("no static field ") + playerClass + "." + activityField);
  jobject activity = env->GetStaticObjectField(out.player, field);
  if (threw(env) || !activity) return fail(out, "no running activity");
  out.activity = env->NewGlobalRef(activity);
  env->DeleteLocalRef(activity);

  jmethodID cont = env->GetStaticMethodID(out.bridge, "cont", "(Landroid/app/Activity;)V");
  if (threw(env) || !cont) return fail(out, "the plug-in has no cont(Activity)");
  // A method id stays valid while its class is loaded, which the global reference in bridge
  // ensures.
  out.getLight = env->GetStaticMethodID(out.bridge, "getLight", "()F");
  if (threw(env) || !out.getLight) return fail(out, "the plug-in has no float getLight()");
  env->CallStaticVoidMethod(out.bridge, cont, out.activity);
  if (threw(env)) return fail(out, "the plug-in's cont threw");
  out.error.clear();
  return true;
}

float getLight(const Connection& c, float fallback) {
  if (!c.bridge || !c.getLight) return fallback;
  JNIEnv* env = attach(c.vm);
  if (!env) return fallback;
  jfloat v = env->CallStaticFloatMethod(c.bridge, c.getLight);
  if (threw(env)) return fallback;
  return v;
}

void disconnect(Connection& c) {
  // Attaches only when there is something to delete, so a fresh Connection with a null vm passes
  // through.
  JNIEnv* env = (c.bridge || c.player || c.activity) ? attach(c.vm) : nullptr;
  if (env) {
    if (c.bridge) env->DeleteGlobalRef(c.bridge);
    if (c.player) env->DeleteGlobalRef(c.player);
    if (c.activity) env->DeleteGlobalRef(c.activity);
  }
  // Cleared even when attaching failed, so getLight then answers with its fallback.
  c.bridge = c.player = nullptr;
  c.activity = nullptr;
  c.getLight = nullptr;
}

}  // namespace bridge_jni

#endif
