/*
 * Converts between screen pixels and world units through a camera, and chooses the sprite an
 * animator shows at a given time. The camera methods work from viewport(), which asks the one
 * function held by Screen for the current size, so their results follow that source. An animator
 * condition is parsed once, in its constructor, and apply() later tests it against the float and
 * bool maps.
 */
#include "engine/render/Render.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/render/Screen.h"

namespace kf {

namespace {
std::function<Vec2()>& screenSource() {
  static std::function<Vec2()> source;
  return source;
}
}  // namespace

Vec2 Screen::size() { return screenSource() ? screenSource()() : Vec2{}; }
void Screen::setSource(std::function<Vec2()> source) { screenSource() = std::move(source); }

Rect Camera::viewportOn(Vec2 screen, float maxAspect) {
  // Written as a negated test so that a NaN side ends up here too.
  if (!(screen.x > 0 && screen.y > 0)) return {0, 0, screen.x, screen.y};
  if (maxAspect > 0 && screen.x > screen.y * maxAspect) {
    // On a 2000 x 1000 screen with maxAspect 1.5 the viewport is 1500 wide and starts at x 250.
    float w = screen.y * maxAspect;
    return {(screen.x - w) / 2, 0, w, screen.y};
  }
  return {0, 0, screen.x, screen.y};
}

Rect Camera::viewport() const { return viewportOn(Screen::size(), maxAspect); }

Vec2 Camera::screenToWorld(Vec2 px) const {
  Rect vp = viewport();
  float h = orthographicSize * 2;
  float w = vp.h > 0 ? h * vp.w / vp.h : h;
  Vec3 p = object->position();
  // An empty viewport has nothing to divide by, so every pixel maps to the camera's position.
  if (!(vp.w > 0 && vp.h > 0)) return p.xy();
  return {p.x + ((px.x - vp.x) / vp.w - 0.5f) * w, p.y + ((px.y - vp.y) / vp.h - 0.5f) * h};
}

Vec2 Camera::worldToScreen(Vec2 wpt) const {
  Rect vp = viewport();
  float h = orthographicSize * 2;
  float w = vp.h > 0 ? h * vp.w / vp.h : h;
  Vec3 p = object->position();
  return {vp.x + ((wpt.x - p.x) / w + 0.5f) * vp.w, vp.y + ((wpt.y - p.y) / h + 0.5f) * vp.h};
}

float Camera::visibleWidth() const {
  Rect vp = viewport();
  return vp.h > 0 ? orthographicSize * 2 * vp.w / vp.h : orthographicSize * 2;
}

void Camera::showWidth(float width) {
  const Rect vp = viewport();
  if (vp.w <= 0 || vp.h <= 0) return;
  // The inverse of visibleWidth(): 16 units on a 1600 x 900 viewport give 16 / 2 / 1600 * 900 =
  // 4.5.
  orthographicSize = width / 2 / vp.w * vp.h;
}

float Animator::getFloat(const std::string& k) const {
  auto it = floats.find(k);
  return it == floats.end() ? 0 : it->second;
}
bool Animator::getBool(const std::string& k) const {
  auto it = bools.find(k);
  return it == bools.end() ? false : it->second;
}

// The first operator of this list found in the text splits it: the key before it, the number
// after it. With none, a leading '!' asks for a false flag, else a true one.
Animator::Condition::Condition(std::string text) : text_(std::move(text)) {
  // Two-character operators come first: in "speed>=2" a search for ">" would also match and leave
  // "=2", which strtof reads as 0.
  static const struct {
    const char* text;
    Op op;
  } ops[] = {{">=", Op::Ge}, {"<=", Op::Le}, {"!=", Op::Ne},
             {"==", Op::Eq}, {">", Op::Gt},  {"<", Op::Lt}};
  for (const auto& o : ops) {
    auto at = text_.find(o.text);
    if (at == std::string::npos) continue;
    key_ = text_.substr(0, at);
    value_ = std::strtof(text_.c_str() + at + std::char_traits<char>::length(o.text), nullptr);
    op_ = o.op;
    return;
  }
  if (!text_.empty() && text_[0] == '!') {
    op_ = Op::Not;
    key_ = text_.substr(1);
  } else {
    key_ = text_;
  }
}

bool Animator::Condition::holds(const Animator& a) const {
  switch (op_) {
    case Op::Is:
      return a.getBool(key_);
    case Op::Not:
      return !a.getBool(key_);
    default:
      break;
  }
  float x = a.getFloat(key_);
  switch (op_) {
    case Op::Ge:
      return x >= value_;
    case Op::Le:
      return x <= value_;
    case Op::Ne:
      return x != value_;
    case Op::Eq:
      return x == value_;
    case Op::Gt:
      return x > value_;
    default:
      return x < value_;
  }
}

void Animator::apply(float t) {
  int pick = -1;
  // The order of the states is their priority. One without conditions holds at once, so those
  // after it are not reached.
  for (size_t i = 0; i < states.size() && pick < 0; ++i) {
    bool ok = true;
    for (auto& c : states[i].when) ok = ok && c.holds(*this);
    if (ok) pick = int(i);
  }
  if (pick < 0) return;
  // The clock restarts only on a change of state, so a state that keeps holding plays on.
  if (pick != current) {
    current = pick;
    stateStart = t;
  }
  auto& st = states[pick];
  if (st.frames.empty()) return;
  // The frames loop: at 8 fps with 3 frames, 0.5 s gives 4 % 3 = frame 1.
  int f = int((t - stateStart) * st.fps) % int(st.frames.size());
  if (f < 0) f = 0;
  if (auto* sr = object->get<SpriteRenderer>()) sr->sprite = st.frames[f];
}

}  // namespace kf
