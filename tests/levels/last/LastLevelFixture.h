// The last level's own scene (content, scene 11) opened headless as the game opens it, with the
// steps to reach each of its stages the way a player does, but by calling the hooks directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Physics.h"
#include "levels/hero/lvlPlayerScr.h"
#include "levels/last/LevelEndBg2.h"
#include "levels/last/bagPauseScr.h"
#include "levels/last/fakeGirl.h"
#include "levels/last/lastLevelScr.h"
#include "levels/last/onBlack.h"
#include "levels/last/someStuffmove.h"
#include "localisation/LocScr.h"
#include "tests/core/GameFixture.h"

class LastLevelFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.loadBuildList(KF_CONTENT_DIR);
    engine.device.seed(7);
    LocScr::setLaguage(0);
  }
  void open() {
    ASSERT_TRUE(engine.loadSceneNow(lastLevelScr::kScene));
    frame();
  }
  void seconds(float s) { frames(int(s * 60 + 0.5f)); }
  kf::Object* obj(const std::string& path) { return find(path); }
  template <class T>
  T* at(const std::string& path) {
    return on<T>(path);
  }

  lastLevelScr& director() { return *at<lastLevelScr>("_Scriptor"); }
  fakeGirl& girl() { return *at<fakeGirl>("Girl"); }
  lvlPlayerScr& hero() { return *at<lvlPlayerScr>("Player"); }
  LevelEndBg2& cover() { return *at<LevelEndBg2>("Cover"); }
  bagPauseScr& bag() { return *at<bagPauseScr>("Light/BagPause"); }
  someStuffmove& mover(const char* name) {
    return *at<someStuffmove>(std::string("Light/Falling/") + name);
  }
  kf::Collider* heroCollider() { return at<kf::BoxCollider>("Player"); }

  // The hero touches her and Pause saves her.
  void touch() { girl().onTriggerEnter(heroCollider()); }
  void rescue() {
    touch();
    steps(10);
    director().clkPause();
  }
  // Rescued, in the dark, then the light.
  void lit() {
    rescue();
    seconds(1.5f);
    ASSERT_TRUE(obj("Dark")->activeInHierarchy());
    director().clkLight();
    frame();
  }
  // Lit, the sprite docked, blinked and its slot faded: the signs fall.
  void falling() {
    lit();
    dockAndFall();
  }
  void dockAndFall() {
    bag().onTriggerEnter(at<kf::BoxCollider>("Light/iresume"));
    seconds(3.1f);
    frames(110);
    ASSERT_TRUE(mover("Mus").isActiveAndEnabled());
  }
};
