// The device bridge's JNI calls run against the real plug-in (android/java/.../Bridge.java) in a
// desktop JVM, with stand-ins for the few Android classes it uses (tests/android/stubs): the
// player class holds the running activity in its static field, the settings provider answers
// from kftest.Phone as slowly or as badly as a test sets it to. The game's main thread is played
// by a fresh native thread, so connecting has to attach it as on the phone.
//
// One JVM per process (JNI_CreateJavaVM works once), and ctest runs each case in its own process,
// so each starts before any reading, with the plug-in's first answer still to come.
#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "core/android/BridgeJni.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kBright = 255;

JavaVM* jvm() {
  static JavaVM* vm = [] {
    std::string cp = std::string("-Djava.class.path=") + KF_BRIDGE_CLASSES;
    JavaVMOption opts[2];
    opts[0].optionString = cp.data();
    opts[1].optionString = const_cast<char*>("-Xrs");  // leave the test's signals alone
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = opts;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* made = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) return made;
    // The creating thread is left attached; the cases' own threads are not.
    return made;
  }();
  return vm;
}

// The calling thread's environment, attaching it if it is not yet.
JNIEnv* env() {
  JNIEnv* e = nullptr;
  if (jvm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK) return e;
  jvm()->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
  return e;
}

bool attached() {
  JNIEnv* e = nullptr;
  return jvm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK;
}

void phone(const char* method) {
  JNIEnv* e = env();
  jclass c = e->FindClass("kftest/Phone");
  ASSERT_NE(c, nullptr);
  e->CallStaticVoidMethod(c, e->GetStaticMethodID(c, method, "()V"));
  ASSERT_FALSE(e->ExceptionCheck()) << method;
  e->DeleteLocalRef(c);
}

void setBrightness(int v) {
  JNIEnv* e = env();
  jclass c = e->FindClass("kftest/Phone");
  e->CallStaticVoidMethod(c, e->GetStaticMethodID(c, "setBrightness", "(I)V"), v);
  ASSERT_FALSE(e->ExceptionCheck());
  e->DeleteLocalRef(c);
}

void phoneFlag(const char* name, bool v) {
  JNIEnv* e = env();
  jclass c = e->FindClass("kftest/Phone");
  e->SetStaticBooleanField(c, e->GetStaticFieldID(c, name, "Z"), v);
  e->DeleteLocalRef(c);
}

// The player class's static field: a running activity, or none.
void runningActivity(bool present) {
  JNIEnv* e = env();
  jclass c = e->FindClass(bridge_jni::kPlayerClass);
  ASSERT_NE(c, nullptr);
  jobject a = present ? e->NewObject(c, e->GetMethodID(c, "<init>", "()V")) : nullptr;
  e->SetStaticObjectField(
      c, e->GetStaticFieldID(c, bridge_jni::kActivityField, bridge_jni::kActivitySig), a);
  ASSERT_FALSE(e->ExceptionCheck());
  if (a) e->DeleteLocalRef(a);
  e->DeleteLocalRef(c);
}

class BridgeJvm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(jvm(), nullptr) << "the JVM did not start";
    phone("reset");
    runningActivity(true);
  }
};

// Runs `body` on a new thread, as the game's main thread, and waits at most `limit` for it.
template <class F>
bool onGameThread(F body, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  std::packaged_task<void()> task([body] {
    body();
    jvm()->DetachCurrentThread();
  });
  auto done = task.get_future();
  std::thread t(std::move(task));
  bool inTime = done.wait_for(limit) == std::future_status::ready;
  phone("releaseReads");  // never leave a held reading behind
  t.join();
  return inTime;
}

// Waits for the plug-in's answer to become `want`.
bool lightBecomes(const bridge_jni::Connection& c, float want) {
  auto until = Clock::now() + std::chrono::seconds(3);
  while (Clock::now() < until) {
    if (bridge_jni::getLight(c, -1) == want) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST_F(BridgeJvm, ConnectsAndAnswersWithoutWaitingForTheReading) {
  phone("holdReads");  // the settings provider takes its time
  bridge_jni::Connection c;
  bool wasAttached = true, ok = false;
  float before = -1, after = -1, moved = -1;
  Clock::duration slowest{};
  bool inTime = onGameThread([&] {
    wasAttached = attached();
    ok = bridge_jni::connect(jvm(), bridge_jni::kPlayerClass, bridge_jni::kActivityField,
                             bridge_jni::kActivitySig, c);
    if (!ok) return;
    for (int i = 0; i < 200; ++i) {  // 200 frames while the first reading is held
      auto t0 = Clock::now();
      before = bridge_jni::getLight(c, -1);
      slowest = std::max(slowest, Clock::now() - t0);
    }
    phone("releaseReads");
    if (lightBecomes(c, 180)) after = 180;
    setBrightness(40);  // the player turns the screen down, across 99
    moved = bridge_jni::getLight(c, -1);
    bridge_jni::disconnect(c);
  });
  ASSERT_TRUE(inTime) << "connecting or reading blocked the game's thread";
  EXPECT_FALSE(wasAttached);
  ASSERT_TRUE(ok) << c.error;
  EXPECT_EQ(before, kBright) << "before the first reading the level counts as bright";
  EXPECT_LT(slowest, std::chrono::milliseconds(50));
  EXPECT_EQ(after, 180) << "the first reading never reached getLight";
  EXPECT_EQ(moved, 40) << "a change of the setting never reached getLight";
  EXPECT_EQ(c.bridge, nullptr);
  EXPECT_EQ(c.activity, nullptr);
}

TEST_F(BridgeJvm, ConnectionHoldsTheActivityAndBothClasses) {
  bridge_jni::Connection c;
  bool ok = false, sameActivity = false, bridgeClass = false;
  ASSERT_TRUE(onGameThread([&] {
    ok = bridge_jni::connect(jvm(), bridge_jni::kPlayerClass, bridge_jni::kActivityField,
                             bridge_jni::kActivitySig, c);
    if (!ok) return;
    JNIEnv* e = env();
    jclass player = e->FindClass(bridge_jni::kPlayerClass);
    jobject now = e->GetStaticObjectField(
        player, e->GetStaticFieldID(player, bridge_jni::kActivityField, bridge_jni::kActivitySig));
    sameActivity = e->IsSameObject(now, c.activity);
    jclass bridge = e->FindClass(bridge_jni::kBridgeClass);
    bridgeClass = e->IsSameObject(bridge, c.bridge) && e->IsSameObject(player, c.player);
    // The references are global: they outlive this frame's local ones.
    EXPECT_EQ(e->GetObjectRefType(c.activity), JNIGlobalRefType);
    EXPECT_EQ(e->GetObjectRefType(c.bridge), JNIGlobalRefType);
    bridge_jni::disconnect(c);
  }));
  ASSERT_TRUE(ok) << c.error;
  EXPECT_TRUE(sameActivity);
  EXPECT_TRUE(bridgeClass);
}

TEST_F(BridgeJvm, ARefusedReadingLeavesTheLevelBright) {
  phoneFlag("refuseRead", true);  // the first reading throws inside the plug-in
  bridge_jni::Connection c;
  bool ok = false, pending = true;
  float first = -1, later = -1;
  ASSERT_TRUE(onGameThread([&] {
    ok = bridge_jni::connect(jvm(), bridge_jni::kPlayerClass, bridge_jni::kActivityField,
                             bridge_jni::kActivitySig, c);
    if (!ok) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    first = bridge_jni::getLight(c, -1);
    pending = env()->ExceptionCheck();
    phoneFlag("refuseRead", false);
    setBrightness(30);
    later = bridge_jni::getLight(c, -1);
    bridge_jni::disconnect(c);
  }));
  ASSERT_TRUE(ok) << c.error;
  EXPECT_FALSE(pending);
  EXPECT_EQ(first, kBright);
  EXPECT_EQ(later, 30) << "the next change must still come through";
}

// Every way the connection can fail: false with the reason, nothing held, no exception left
// pending, the level bright, and a later connection on the same thread still works.
TEST_F(BridgeJvm, FailedConnectionsLeaveNothingPending) {
  struct Case {
    const char* name;
    const char* playerClass;
    const char* field;
    const char* sig;
    bool activity;
    bool refuseObserver;
    const char* error;
  };
  const Case cases[] = {
      {"no player class", "org/libsdl/app/NoActivity", bridge_jni::kActivityField,
       bridge_jni::kActivitySig, true, false, "no class org/libsdl/app/NoActivity"},
      {"no such field", bridge_jni::kPlayerClass, "mNothing", bridge_jni::kActivitySig, true, false,
       "no static field org/libsdl/app/SDLActivity.mNothing"},
      {"field of another type", bridge_jni::kPlayerClass, bridge_jni::kActivityField,
       "Ljava/lang/String;", true, false, "no static field"},
      {"no running activity", bridge_jni::kPlayerClass, bridge_jni::kActivityField,
       bridge_jni::kActivitySig, false, false, "no running activity"},
      {"cont throws", bridge_jni::kPlayerClass, bridge_jni::kActivityField,
       bridge_jni::kActivitySig, true, true, "the plug-in's cont threw"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    runningActivity(k.activity);
    phoneFlag("refuseObserver", k.refuseObserver);
    bridge_jni::Connection c;
    bool ok = true, pending = true, again = false;
    float light = -1;
    ASSERT_TRUE(onGameThread([&] {
      ok = bridge_jni::connect(jvm(), k.playerClass, k.field, k.sig, c);
      pending = env()->ExceptionCheck();
      light = bridge_jni::getLight(c, kBright);
      runningActivity(true);
      phoneFlag("refuseObserver", false);
      bridge_jni::Connection good;
      again = bridge_jni::connect(jvm(), bridge_jni::kPlayerClass, bridge_jni::kActivityField,
                                  bridge_jni::kActivitySig, good);
      bridge_jni::disconnect(good);
    }));
    EXPECT_FALSE(ok);
    EXPECT_NE(c.error.find(k.error), std::string::npos) << c.error;
    EXPECT_FALSE(pending);
    EXPECT_EQ(c.bridge, nullptr);
    EXPECT_EQ(c.player, nullptr);
    EXPECT_EQ(c.activity, nullptr);
    EXPECT_EQ(c.getLight, nullptr);
    EXPECT_EQ(light, kBright);
    EXPECT_TRUE(again);
  }
}

TEST_F(BridgeJvm, AGetLightThatThrowsCountsAsBright) {
  float light = -1;
  bool pending = true;
  ASSERT_TRUE(onGameThread([&] {
    JNIEnv* e = env();
    jclass local = e->FindClass("kftest/ThrowingBridge");
    ASSERT_NE(local, nullptr);
    bridge_jni::Connection c;
    c.vm = jvm();
    c.bridge = static_cast<jclass>(e->NewGlobalRef(local));
    c.getLight = e->GetStaticMethodID(c.bridge, "getLight", "()F");
    e->DeleteLocalRef(local);
    light = bridge_jni::getLight(c, kBright);
    pending = e->ExceptionCheck();
    bridge_jni::disconnect(c);
  }));
  EXPECT_EQ(light, kBright);
  EXPECT_FALSE(pending);
}

}  // namespace
