// Small value types shared by every subsystem of the engine.
#pragma once

#include <algorithm>
#include <cmath>

namespace kf {

struct Vec2 {
  float x = 0, y = 0;
  Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  bool operator==(const Vec3&) const = default;
  Vec2 xy() const { return {x, y}; }
  float sqrLength() const { return x * x + y * y + z * z; }
  float length() const { return std::sqrt(sqrLength()); }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }  // a tint
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// From `from` toward `to` by at most `maxStep`, landing exactly on `to` when it is that close. A
// negative step moves away.
inline float moveTowards(float from, float to, float maxStep) {
  return from < to ? std::min(from + maxStep, to) : std::max(from - maxStep, to);
}
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
  const Vec3 d = to - from;
  const float len = d.length();
  if (len <= maxStep || len == 0) return to;
  return from + d * (maxStep / len);
}

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Rotations read back lie in [0, 360).
inline float wrapDegrees(float deg) {
  // Within one turn either way fmod would return `deg` itself: skip the call (bodies' poses are
  // wrapped so every step).
  float r = deg > -360.0f && deg < 360.0f ? deg : std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r = 0;
  return r;
}

}  // namespace kf
