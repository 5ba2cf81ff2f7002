// The base of the game's test fixtures: an engine (tests/engine/EngineFixture.h) whose sounds come
// from the game's content, and the game's process-wide state (core/GameState.h) put back to what a
// fresh process has before each case and again after it, so no case sees what another left and
// the cases may run in any order. The texts are the English ones unless a case says otherwise.
//
// A fixture sets its scenes in its own SetUp after calling this one's, then opens them itself.
#pragma once

#include "core/GameState.h"
#include "core/MyConst.h"
#include "tests/engine/EngineFixture.h"

class GameFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    resetGameState();
    MyConst::lang = 0;
    engine.audio.setContentDir(KF_CONTENT_DIR);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    resetGameState();
  }
};
