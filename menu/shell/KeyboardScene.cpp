#include "menu/shell/KeyboardScene.h"

#include <vector>

#include "core/MyConst.h"
#include "engine/runtime/Engine.h"

namespace {

// The code points of UTF-8 text; a byte that starts no valid character reads as U+FFFD.
std::u32string codePoints(const std::string& s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    bool ok = len > 0 && i + size_t(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
      ok = (cc >> 6) == 0x2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(len);
  }
  return out;
}

std::string utf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
  return out;
}

// The character a key types: the first of its label (a key without one types nothing).
std::string keyChar(const kf::Object* key) {
  const kf::Object* label = key->child(0);
  const kf::UiText* t = label ? label->get<kf::UiText>() : nullptr;
  if (!t) return {};
  const std::u32string cps = codePoints(t->text);
  return cps.empty() ? std::string() : utf8(cps[0]);
}

}  // namespace

void KeyboardScene::awake() {
  instance = this;
  tm = kf::alive(text) ? text->get<kf::TextMesh>() : nullptr;
  isStart = isFinish = isShow = false;
  idinstr = 0;
  engine().keepAcrossLoads(object);
  object->setActive(false);
  pickBoard();
}

void KeyboardScene::start() {
  if (kf::alive(nowBoard)) startPos = nowBoard->localPosition().y;
}

void KeyboardScene::onDestroy() {
  if (instance == this) instance = nullptr;
}

// The board for the language shown now; the other one is put out of sight.
void KeyboardScene::pickBoard() {
  kf::Object* want = MyConst::lang == 1 && kf::alive(boardRus) ? boardRus : board;
  for (kf::Object* b : {board, boardRus})
    if (kf::alive(b) && b != want) b->setActive(false);
  nowBoard = kf::alive(want) ? want : nullptr;
  rt = nowBoard ? nowBoard->rect() : nullptr;
  keys_.clear();
  textForTake.clear();
  if (!nowBoard) return;
  nowBoard->setActive(true);
  for (const kf::Object* key : nowBoard->children()) {
    keys_.push_back(keyChar(key));
    textForTake += keys_.back();
  }
}

void KeyboardScene::update() {
  if (!nowBoard) return;
  const float y = nowBoard->localPosition().y;
  const float x = nowBoard->localPosition().x;  // the board slides straight up and down
  const float top = startPos + kRise;
  if (isStart) {
    if (y < top) {
      nowBoard->setLocalPosition({x, y + speed, 0});
    } else {
      nowBoard->setLocalPosition({x, top, 0});
      isStart = false;
      isShow = true;
    }
  }
  if (isFinish) {
    const float now = nowBoard->localPosition().y;
    if (now > startPos) {
      nowBoard->setLocalPosition({x, now - speed, 0});
    } else {
      nowBoard->setLocalPosition({x, startPos, 0});
      isFinish = false;
      isShow = false;
      object->setActive(false);
    }
  }
}

// A key held while the keyboard goes out of sight never hears its finger lift: it is forgotten,
// and so is its character, or every later key would be ignored.
void KeyboardScene::onDisable() {
  held_ = 0;
  if (!judging_) return;
  judging_ = false;
  typed = oldtext;
  toches = 0;
  showTyped();
}

void KeyboardScene::show() {
  if (!isShow && !isStart && !isFinish) pickBoard();  // at rest: the language may have changed
  object->setActive(true);
  if (kf::alive(text)) text->setActive(true);
  // Coming up wins over a slide down that has not finished: with both, the board would stand.
  isFinish = false;
  isStart = true;
}

void KeyboardScene::hide() {
  if (kf::alive(text)) text->setActive(false);
  hide2();
}

void KeyboardScene::hide2() {
  isStart = false;
  isFinish = true;
}

void KeyboardScene::changeView() {
  if (isShow)
    hide();
  else
    show();
}

void KeyboardScene::refresh() {
  typed.clear();
  oldtext.clear();
  nowText.clear();
  isStart = isFinish = false;
  idinstr = 0;
  toches = 0;
  held_ = 0;
  judging_ = false;
  if (kf::alive(text)) text->setActive(false);
  showTyped();
}

void KeyboardScene::downButton(int id) {
  ++held_;
  if (toches != 0) return;
  if (id < 0 || size_t(id) >= keys_.size()) return;  // a key this board does not have
  oldtext = typed;
  typed += keys_[size_t(id)];
  toches += 1;
  judging_ = true;
  showTyped();
}

// A taken key is judged when the last finger on the keys lifts, once: a second key pressed while
// one is held neither types nor judges the first one twice.
void KeyboardScene::upButton() {
  if (held_ > 0) --held_;
  if (held_ > 0 || !judging_) return;
  judging_ = false;
  if (typed == nowText) {
    if (onTyped) onTyped();
    return;  // toches stays: keys are ignored until refresh()
  }
  if (nowText.empty()) {
    typed.clear();
    showTyped();
  } else if (nowText != kAnyText) {
    const std::u32string want = codePoints(nowText);
    const std::u32string got = codePoints(typed);
    const size_t at = size_t(idinstr);
    if (at >= want.size()) return;  // typed past the word: stuck until refresh()
    if (at < got.size() && want[at] == got[at]) {
      ++idinstr;
    } else {
      typed = oldtext;
      showTyped();
    }
  }
  toches -= 1;
}

void KeyboardScene::setText(kf::Object* t) {
  if (kf::alive(text) && text != t) text->setActive(false);
  text = t;
  tm = kf::alive(t) ? t->get<kf::TextMesh>() : nullptr;
  if (kf::alive(t)) t->setActive(isShow || isStart);
  showTyped();
}

void KeyboardScene::putAway(const kf::Scene* leaving) {
  if (text && text->scene() == leaving) {
    text = nullptr;
    tm = nullptr;
  }
  refresh();
  if (started && nowBoard) nowBoard->setLocalPosition({nowBoard->localPosition().x, startPos, 0});
  isShow = false;
  object->setActive(false);
}

void KeyboardScene::showTyped() {
  if (kf::alive(tm)) tm->text = typed;
}

KF_REGISTER(KeyboardScene) {
  c.field("board", &KeyboardScene::board);
  c.field("boardRus", &KeyboardScene::boardRus);
  c.field("text", &KeyboardScene::text);
  c.field("nowText", &KeyboardScene::nowText);
  c.field("speed", &KeyboardScene::speed);
  c.field("isShow", &KeyboardScene::isShow);
  c.field("textForTake", &KeyboardScene::textForTake);
  c.field("typed", &KeyboardScene::typed);
  c.field("startPos", &KeyboardScene::startPos);
  c.field("isStart", &KeyboardScene::isStart);
  c.field("isFinish", &KeyboardScene::isFinish);
  c.field("idinstr", &KeyboardScene::idinstr);
  c.field("oldtext", &KeyboardScene::oldtext);
  c.field("toches", &KeyboardScene::toches);
  c.field("nowBoard", &KeyboardScene::nowBoard);
  c.staticField("instance", &KeyboardScene::instance);
  c.op("show", &KeyboardScene::show);
  c.op("hide", &KeyboardScene::hide);
  c.op("hide2", &KeyboardScene::hide2);
  c.op("changeView", &KeyboardScene::changeView);
  c.op("refresh", &KeyboardScene::refresh);
  c.op("downButton", &KeyboardScene::downButton);
  c.op("upButton", &KeyboardScene::upButton);
}
