// The on-screen keyboard of the shell scenes: one copy of the "Keyboard" template, kept across
// scene loads. It slides up from below the screen, types the character of each key pressed into
// a world-space text and checks the typed text against an expected word, one character at a time.
//
// Keys and words are characters, not bytes: a Cyrillic letter is one key and one character of
// `nowText`, so `idinstr` and a key's id count characters. Each child of the board is a key; its
// id is its place among the board's children and it types the first character of the text on its
// first child. `board` holds the English keys; `boardRus`, when set, replaces it while the game
// speaks Russian (picked whenever the keyboard is shown at rest).
//
// The keyboard outlives every scene, the text it types into does not: the scene hands its text
// over (`setText`, from its keyboardSign) and takes it back when it goes (`putAway`). The typed
// text itself lives here, so a keyboard with no text keeps working.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

class KeyboardScene : public kf::Behaviour {
 public:
  kf::Object* board = nullptr;     // the keys (English)
  kf::Object* boardRus = nullptr;  // the keys shown in Russian; none: `board` in both
  kf::Object* text = nullptr;      // the world-space text being typed
  std::string nowText;             // the expected word; "anyText" takes every key
  float speed = 15;                // interface units per frame
  bool isShow = false;

  std::string textForTake;          // the characters of the keys in the board's order
  std::string typed;                // the typed text (shown on `text` while there is one)
  float startPos = 0;               // the board's local y at rest, below the screen
  bool isStart = false;             // sliding up
  bool isFinish = false;            // sliding down
  int idinstr = 0;                  // characters of nowText matched
  std::string oldtext;              // the typed text before the last key
  int toches = 0;                   // keys taken and not yet judged (stays 1 once the word is done)
  kf::Object* nowBoard = nullptr;   // the board in use
  kf::RectTransform* rt = nullptr;  // its interface element
  kf::TextMesh* tm = nullptr;       // the text of `text`

  static inline KeyboardScene* instance = nullptr;
  // Called once the expected word is typed; the shell that shows the keyboard sets it.
  static inline std::function<void()> onTyped;
  static constexpr float kRise = 326;  // how far the board comes up
  static constexpr const char* kAnyText = "anyText";

  void awake() override;
  void start() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;

  void show();
  void hide();
  void hide2();
  void changeView();
  void refresh();
  void downButton(int id);
  void upButton();

  // The scene's text to type into (none: the typed text is only kept here); shown while the
  // keyboard is.
  void setText(kf::Object* t);
  // The keyboard's scene goes: cleared and put away at once, and a text of that scene let go.
  void putAway(const kf::Scene* leaving);
  bool wordTyped() const { return !nowText.empty() && typed == nowText; }

 private:
  void pickBoard();
  void showTyped();
  std::vector<std::string> keys_;  // what each key types, by id
  int held_ = 0;                   // fingers on keys now, taken or not
  bool judging_ = false;           // a taken key waits for the last finger to lift
};
