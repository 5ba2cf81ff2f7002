#include "engine/render/Render.h"

#include <algorithm>
#include <cstdlib>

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
  if (!(screen.x > 0 && screen.y > 0)) return {0, 0, screen.x, screen.y};
  if (maxAspect > 0 && screen.x > screen.y * maxAspect) {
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

float Animator::getFloat(const std::string& k) const {
  auto it = floats.find(k);
  return it == floats.end() ? 0 : it->second;
}
bool Animator::getBool(const std::string& k) const {
  auto it = bools.find(k);
  return it == bools.end() ? false : it->second;
}

namespace {
bool holds(const Animator& a, const std::string& cond) {
  static const char* ops[] = {">=", "<=", "!=", "==", ">", "<"};
  for (const char* op : ops) {
    auto at = cond.find(op);
    if (at == std::string::npos) continue;
    std::string key = cond.substr(0, at);
    float v = std::strtof(cond.c_str() + at + std::char_traits<char>::length(op), nullptr);
    float x = a.getFloat(key);
    std::string o = op;
    if (o == ">=") return x >= v;
    if (o == "<=") return x <= v;
    if (o == "!=") return x != v;
    if (o == "==") return x == v;
    if (o == ">") return x > v;
    return x < v;
  }
  if (!cond.empty() && cond[0] == '!') return !a.getBool(cond.substr(1));
  return a.getBool(cond);
}
}  // namespace

void Animator::apply(float t) {
  int pick = -1;
  for (size_t i = 0; i < states.size() && pick < 0; ++i) {
    bool ok = true;
    for (auto& c : states[i].when) ok = ok && holds(*this, c);
    if (ok) pick = int(i);
  }
  if (pick < 0) return;
  if (pick != current) {
    current = pick;
    stateStart = t;
  }
  auto& st = states[pick];
  if (st.frames.empty()) return;
  int f = int((t - stateStart) * st.fps) % int(st.frames.size());
  if (f < 0) f = 0;
  if (auto* sr = object->get<SpriteRenderer>()) sr->sprite = st.frames[f];
}

}  // namespace kf
