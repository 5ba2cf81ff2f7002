// Focus and the virtual cursor of UiSystem: which buttons take focus, how keys move and press it,
// how the cursor moves and puts its finger down, and how both are drawn. The rules are in
// ui/Navigation.h.
#include "engine/ui/Navigation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"

namespace kf {

namespace {

constexpr size_t kRecent = 8;
// The cursor's speed in screen heights a second: keys start slow for aim and speed up while
// held; a stick pushed all the way goes faster, and gently much slower.
constexpr float kKeySlow = 0.25f, kKeyFast = 0.8f, kKeyRampSeconds = 0.6f;
constexpr float kStickFast = 1.0f;
constexpr float kStickDead = 0.05f;

// Touch ids of the focus's presses: apart from the key controls' (1000 to 1999).
int focusTouchId(const std::string& key) {
  if (key == navkey::kEnter) return 3001;
  if (key == navkey::kSpace) return 3002;
  return 3003;
}

Object* handlerOf(Object* o) {
  for (; o; o = o->parent())
    if (o->get<Button>() || o->get<PointerEvents>()) return o;
  return nullptr;
}

bool keyIsPads(const std::string& k) {
  return navDirection(k).length() > 0 || k == navkey::kSpace || k == navkey::kAccept;
}

// A bar of the local rectangle (x, y, w, h) of an interface element, drawn in its transform.
DrawItem bar(const Object* o, float x, float y, float w, float h, Color c) {
  DrawItem d;
  d.kind = DrawItem::Kind::UiImage;
  Vec2 org = o->toWorld({x, y}), ex = o->toWorld({x + 1, y}), ey = o->toWorld({x, y + 1});
  d.a = ex.x - org.x;
  d.b = ex.y - org.y;
  d.c = ey.x - org.x;
  d.d = ey.y - org.y;
  d.tx = org.x;
  d.ty = org.y;
  d.size = {w, h};
  d.pivot = {0, 0};
  d.color = c;
  return d;
}

DrawItem screenBar(float x, float y, float w, float h, Color c) {
  DrawItem d;
  d.kind = DrawItem::Kind::UiImage;
  d.tx = x;
  d.ty = y;
  d.size = {w, h};
  d.pivot = {0, 0};
  d.color = c;
  return d;
}

// The outline of a rectangle, `t` thick inside its edge; `at` makes the bars in some frame.
template <class Make>
void outline(std::vector<DrawItem>& out, float x, float y, float w, float h, float t, Color c,
             Make at) {
  out.push_back(at(x, y, w, t, c));
  out.push_back(at(x, y + h - t, w, t, c));
  out.push_back(at(x, y + t, t, h - 2 * t, c));
  out.push_back(at(x + w - t, y + t, t, h - 2 * t, c));
}

}  // namespace

Vec2 navDirection(const std::string& k) {
  if (k == navkey::kLeft) return {-1, 0};
  if (k == navkey::kRight) return {1, 0};
  if (k == navkey::kUp || k == navkey::kStickUp) return {0, 1};
  if (k == navkey::kDown || k == navkey::kStickDown) return {0, -1};
  return {};
}

bool isPressKey(const std::string& k) {
  return k == navkey::kEnter || k == navkey::kSpace || k == navkey::kAccept;
}

std::vector<size_t> readingOrder(const std::vector<FocusTarget>& ts) {
  std::vector<size_t> byHeight(ts.size());
  std::iota(byHeight.begin(), byHeight.end(), size_t(0));
  std::stable_sort(byHeight.begin(), byHeight.end(),
                   [&](size_t a, size_t b) { return ts[a].centre.y > ts[b].centre.y; });
  std::vector<size_t> out;
  for (size_t i = 0; i < byHeight.size();) {
    const FocusTarget& first = ts[byHeight[i]];
    size_t j = i + 1;
    while (j < byHeight.size()) {
      const FocusTarget& t = ts[byHeight[j]];
      if (first.centre.y - t.centre.y > 0.5f * std::min(first.size.y, t.size.y)) break;
      ++j;
    }
    std::stable_sort(byHeight.begin() + long(i), byHeight.begin() + long(j),
                     [&](size_t a, size_t b) { return ts[a].centre.x < ts[b].centre.x; });
    out.insert(out.end(), byHeight.begin() + long(i), byHeight.begin() + long(j));
    i = j;
  }
  return out;
}

int nearestInDirection(const std::vector<FocusTarget>& ts, Vec2 from, Vec2 dir,
                       const Object* skip) {
  int best = -1;
  float bestScore = 0;
  for (size_t i = 0; i < ts.size(); ++i) {
    if (skip && ts[i].object == skip) continue;
    Vec2 d = ts[i].centre - from;
    float along = d.x * dir.x + d.y * dir.y;
    float across = std::abs(d.x * dir.y - d.y * dir.x);
    // Ahead, within 45 degrees: a button beside this one is not "below" it because it sits a
    // pixel lower.
    if (along < 1 || across > along) continue;
    float score = along + 2 * across;
    if (best < 0 || score < bestScore) {
      best = int(i);
      bestScore = score;
    }
  }
  return best;
}

// ---- which buttons take focus ----

bool UiSystem::focusable(Object* o) const {
  if (!alive(o) || !o->parent() || !o->activeInHierarchy()) return false;
  auto* b = o->get<Button>();
  RectTransform* r = o->rect();
  if (!b || !b->enabled || !b->interactable || !r) return false;
  Vec2 s = r->resolvedSize();
  if (s.x <= 0 || s.y <= 0) return false;
  // The pad's own buttons answer to the keys focus would use: they keep them.
  if (auto* kc = o->get<KeyControl>(); kc && kc->enabled)
    if (std::any_of(kc->keys.begin(), kc->keys.end(), keyIsPads)) return false;
  // Drawn: an invisible button is a secret for fingers to find, not for focus to show.
  bool drawn = false;
  if (auto* img = o->get<UiImage>(); img && img->enabled && img->color.a > 0.01f) drawn = true;
  for (Object* ch : o->children()) {
    if (drawn) break;
    auto* t = ch->get<UiText>();
    drawn = ch->activeSelf() && t && t->enabled && !t->text.empty() && t->color.a > 0.01f;
  }
  if (!drawn) return false;
  Vec2 c = r->centerScreen(), screen = Screen::size();
  if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) return false;
  // The topmost element at its centre must be this button: nothing covers it, no window is over it.
  return handlerOf(hit(c)) == o;
}

std::vector<FocusTarget> UiSystem::focusTargets() const {
  std::vector<FocusTarget> out;
  for (Object* o : drawOrder()) {
    if (!o->get<Button>() || !focusable(o)) continue;
    RectTransform* r = o->rect();
    Vec2 s = r->resolvedSize();
    Vec2 org = o->toWorld({0, 0});
    float kx = (o->toWorld({1, 0}) - org).length(), ky = (o->toWorld({0, 1}) - org).length();
    out.push_back({o, r->centerScreen(), {s.x * kx, s.y * ky}});
  }
  return out;
}

Object* UiSystem::focused() const {
  return focus_.shown && focusable(focus_.current) ? focus_.current : nullptr;
}

bool UiSystem::padTakes(const std::string& key) const {
  const Vec2 dir = navDirection(key);
  const bool modal = openModal() != nullptr;
  for (Object* o : objects_()) {
    auto* kc = o->get<KeyControl>();
    if (!kc) continue;
    bool answers = std::any_of(kc->keys.begin(), kc->keys.end(), [&](const std::string& k) {
      return k == key || (dir.length() > 0 && navDirection(k).length() > 0);
    });
    if (!answers) continue;
    // A pad hidden for now still owns its keys; only a window over it gives them to focus.
    if (!modal || (o->activeInHierarchy() && reachable(o))) return true;
  }
  return false;
}

void UiSystem::setFocus(Object* o) {
  if (o == focus_.current) return;
  auto& r = focus_.recent;
  r.erase(std::remove_if(r.begin(), r.end(),
                         [&](Object* x) { return x == o || x == focus_.current || !alive(x); }),
          r.end());
  if (alive(focus_.current)) r.push_back(focus_.current);
  if (r.size() > kRecent) r.erase(r.begin());
  focus_.current = o;
}

void UiSystem::refreshFocus() {
  if (!focus_.shown || focusable(focus_.current)) return;
  std::vector<FocusTarget> ts = focusTargets();
  if (ts.empty()) return;  // a window still sliding in: wait for its buttons
  for (auto it = focus_.recent.rbegin(); it != focus_.recent.rend(); ++it) {
    auto found = std::find_if(ts.begin(), ts.end(), [&](auto& t) { return t.object == *it; });
    if (found != ts.end()) {
      setFocus(found->object);
      return;
    }
  }
  auto first = std::find_if(ts.begin(), ts.end(), [](const FocusTarget& t) {
    const Button* b = t.object->get<Button>();
    return b && b->firstFocus;
  });
  setFocus(first != ts.end() ? first->object : ts[readingOrder(ts).front()].object);
}

// ---- keys ----

void UiSystem::focusKeyDown(const std::string& k, bool padsKey) {
  const bool tab = k == navkey::kTab, back = k == navkey::kBackTab;
  const Vec2 dir = navDirection(k);
  const bool press = isPressKey(k);
  if (!tab && !back && !press && dir.length() == 0) return;
  if (padsKey) return;
  if (tab || back) setCursor(false);
  std::vector<FocusTarget> ts = focusTargets();
  if (ts.empty()) return;
  const bool wasShown = focused() != nullptr;
  focus_.shown = true;
  if (!wasShown) {
    // The first key only shows where focus is, so nothing is pressed unseen; only a page's main
    // action (firstFocus) is pressed at once, as a dialog's default button is.
    if (!focusable(focus_.current)) {
      focus_.current = nullptr;
      refreshFocus();
    }
    const Button* b = alive(focus_.current) ? focus_.current->get<Button>() : nullptr;
    if (!press || !b || !b->firstFocus) return;
  }
  if (press) {
    int id = focusTouchId(k);
    if (std::any_of(focus_.held.begin(), focus_.held.end(), [&](auto& h) { return h.key == k; }))
      return;
    focus_.held.push_back({k, id});
    pressControl(focus_.current, id);
    return;
  }
  auto at = std::find_if(ts.begin(), ts.end(), [&](auto& t) { return t.object == focus_.current; });
  if (tab || back) {
    std::vector<size_t> order = readingOrder(ts);
    size_t n = order.size(), pos = 0;
    for (size_t i = 0; i < n; ++i)
      if (order[i] == size_t(at - ts.begin())) pos = i;
    setFocus(ts[order[(pos + (tab ? 1 : n - 1)) % n]].object);
    return;
  }
  int next = nearestInDirection(ts, at->centre, dir, focus_.current);
  if (next >= 0) setFocus(ts[size_t(next)].object);
}

void UiSystem::focusKeyUp(const std::string& k) {
  for (size_t i = 0; i < focus_.held.size(); ++i) {
    if (focus_.held[i].key != k) continue;
    int id = focus_.held[i].touchId;
    focus_.held.erase(focus_.held.begin() + long(i));
    releaseControl(nullptr, id);
    return;
  }
}

// ---- the cursor ----

bool UiSystem::cursorTakes(const std::string& k) const {
  return cursor_.on && (navDirection(k).length() > 0 || isPressKey(k));
}

void UiSystem::setCursor(bool on) {
  if (on == cursor_.on) return;
  auto push = [&](InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    e.id = 0;
    e.pos = cursor_.pos;
    input_.push(e);
  };
  if (on) {
    if (!cursor_.placed) cursor_.pos = Screen::size() * 0.5f;
    cursor_.placed = true;
    cursor_.on = true;
    cursor_.movingFor = 0;
    focus_.shown = false;
    push(InputEvent::Kind::PointerMove);  // the pointer is where the cursor shows
    return;
  }
  if (cursor_.down) push(InputEvent::Kind::PointerUp);
  cursor_ = CursorState{false, cursor_.placed, cursor_.pos, 0, {}, false, 0};
}

void UiSystem::pointerPressed(const Touch& t) {
  focus_.shown = false;
  if (!cursor_.on) return;
  if (t.id == 0 && cursor_.ownPresses > 0) {
    --cursor_.ownPresses;
    return;
  }
  setCursor(false);  // a real finger or the mouse: the player put the keys down
}

void UiSystem::cursorFrame(float dt) {
  Input& in = input_;
  if (in.keyPressed(navkey::kCursor)) setCursor(!cursor_.on);
  if (!cursor_.on) return;
  auto push = [&](InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    e.id = 0;
    e.pos = cursor_.pos;
    in.push(e);
  };
  const Vec2 screen = Screen::size();
  Vec2 keys;
  for (const char* k : {navkey::kLeft, navkey::kRight, navkey::kUp, navkey::kDown, navkey::kStickUp,
                        navkey::kStickDown})
    if (in.keyHeld(k)) keys = keys + navDirection(k);
  keys = {std::clamp(keys.x, -1.0f, 1.0f), std::clamp(keys.y, -1.0f, 1.0f)};
  const Vec2 stick = in.stick();
  Vec2 v;
  if (stick.length() > kStickDead) {
    v = stick * (stick.length() * kStickFast * screen.y);  // gentle pushes aim finely
    cursor_.movingFor = 0;
  } else if (keys.length() > 0) {
    cursor_.movingFor += dt;
    float ramp = std::min(1.0f, cursor_.movingFor / kKeyRampSeconds);
    v = keys * ((kKeySlow + (kKeyFast - kKeySlow) * ramp) * screen.y / keys.length());
  } else {
    cursor_.movingFor = 0;
  }
  Vec2 next = cursor_.pos + v * dt;
  next = {std::clamp(next.x, 0.0f, std::max(0.0f, screen.x - 1)),
          std::clamp(next.y, 0.0f, std::max(0.0f, screen.y - 1))};
  if ((next - cursor_.pos).length() > 1e-3f) {
    cursor_.pos = next;
    push(InputEvent::Kind::PointerMove);
  }
  // The finger: down with the first press key, up with the last.
  for (auto& k : in.keysDownThisFrame()) {
    if (!isPressKey(k)) continue;
    auto& f = cursor_.fingerKeys;
    if (std::find(f.begin(), f.end(), k) == f.end()) f.push_back(k);
    if (cursor_.down) continue;
    cursor_.down = true;
    ++cursor_.ownPresses;
    push(InputEvent::Kind::PointerDown);
  }
  for (auto& k : in.keysUpThisFrame()) {
    auto& f = cursor_.fingerKeys;
    auto it = std::find(f.begin(), f.end(), k);
    if (it == f.end()) continue;
    f.erase(it);
    if (!f.empty() || !cursor_.down) continue;
    cursor_.down = false;
    push(InputEvent::Kind::PointerUp);
  }
}

// ---- drawing ----

void UiSystem::drawNavigation(std::vector<DrawItem>& out) const {
  const Color dark{0.04f, 0.04f, 0.08f, 0.9f}, light{1, 0.85f, 0.3f, 1};
  if (Object* f = focused()) {
    // A ring around the button, light on dark so it shows on any background.
    RectTransform* r = f->rect();
    Vec2 s = r->resolvedSize();
    float x = -r->pivot.x * s.x, y = -r->pivot.y * s.y;
    auto at = [f](float bx, float by, float w, float h, Color c) {
      return bar(f, bx, by, w, h, c);
    };
    outline(out, x - 18, y - 18, s.x + 36, s.y + 36, 14, dark, at);
    outline(out, x - 14, y - 14, s.x + 28, s.y + 28, 6, light, at);
  }
  if (cursor_.on) {
    Vec2 screen = Screen::size();
    float k = std::max(0.3f, std::min(screen.x / 1920, screen.y / 1080));
    // A ring with a dot: the finger's spot, the dot grown while the finger is down.
    float half = 30 * k, p = cursor_.pos.x, q = cursor_.pos.y;
    auto at = [](float bx, float by, float w, float h, Color c) {
      return screenBar(bx, by, w, h, c);
    };
    outline(out, p - half, q - half, 2 * half, 2 * half, 12 * k, dark, at);
    outline(out, p - half + 3 * k, q - half + 3 * k, 2 * half - 6 * k, 2 * half - 6 * k, 6 * k,
            light, at);
    float dot = (cursor_.down ? 12 : 5) * k;
    out.push_back(
        screenBar(p - dot - 3 * k, q - dot - 3 * k, 2 * dot + 6 * k, 2 * dot + 6 * k, dark));
    out.push_back(screenBar(p - dot, q - dot, 2 * dot, 2 * dot, light));
  }
}

}  // namespace kf
