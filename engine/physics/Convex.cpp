// Ear clipping, then neighbouring parts merged while their union stays convex
// (Hertel-Mehlhorn, greedily). Small inputs: a collider has tens of points at
// most, so the quadratic search is fine.
#include "engine/physics/Convex.h"

#include <box2d/b2_common.h>

#include <algorithm>
#include <cmath>

namespace kf {

namespace {

// Turns one outline into convex polygons by cutting it into triangles and joining these again.
// convexParts() first removes repeated points and makes the order counter-clockwise, which split()
// relies on: turns are judged by the sign of cross3, positive for a left turn. split() works on
// indices into the points, and polygonOk() filters the parts only at the end, after merging has
// had the chance to absorb thin ones.
float cross3(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool isConvexCCW(const std::vector<b2Vec2>& p) {
  size_t n = p.size();
  // Each corner must turn left or go straight on; the small negative limit lets collinear points
  // pass despite rounding.
  for (size_t i = 0; i < n; ++i)
    if (cross3(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-7f) return false;
  return true;
}

// Whether Box2D's b2PolygonShape::Set accepts these points as they are (at
// least three points apart from each other, some area); it falls back to a
// box otherwise, which must never happen.
bool polygonOk(const std::vector<b2Vec2>& p) {
  if (p.size() < 3 || p.size() > b2_maxPolygonVertices) return false;
  // Comes to b2_linearSlop squared, to match the squared distances below: a slop of 0.005 gives
  // 0.0025 * 0.0025 * 4 = 0.000025.
  const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop) * 4;
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = i + 1; j < p.size(); ++j)
      if (b2DistanceSquared(p[i], p[j]) < weld) return false;
  return std::fabs(signedArea(p)) > 1e-5f;
}

bool pointInTriangle(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
  // Needs a, b, c counter-clockwise. Points on an edge count as inside, so a vertex lying on the
  // cut blocks the ear.
  return cross3(a, b, p) >= 0 && cross3(b, c, p) >= 0 && cross3(c, a, p) >= 0;
}

// Splits a simple counter-clockwise polygon into convex parts of at most
// b2_maxPolygonVertices.
void split(const std::vector<b2Vec2>& pts, std::vector<std::vector<b2Vec2>>& out) {
  size_t n = pts.size();
  if (n < 3) return;
  if (n <= size_t(b2_maxPolygonVertices) && isConvexCCW(pts)) {
    out.push_back(pts);
    return;
  }
  // Parts hold indices, so a shared edge is found by comparing integers, not coordinates.
  std::vector<std::vector<int>> parts;
  std::vector<int> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = int(i);
  size_t guard = 0;
  // Each round takes out exactly one vertex, by clipping or by dropping, so 10 points need 7
  // rounds; the guard is only a backstop.
  while (idx.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    size_t m = idx.size();
    for (size_t i = 0; i < m; ++i) {
      int a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
      if (cross3(pts[a], pts[b], pts[c]) <= 1e-9f) continue;  // reflex or flat
      bool inside = false;
      for (int k : idx) {
        if (k == a || k == b || k == c) continue;
        if (pointInTriangle(pts[k], pts[a], pts[b], pts[c])) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      parts.push_back({a, b, c});
      // Only the ear's tip goes; the edge from a to c becomes part of the remaining outline.
      idx.erase(idx.begin() + long(i));
      clipped = true;
      // The search starts over, because m and i belong to the ring before the erase.
      break;
    }
    if (!clipped) {
      // Not simple (or degenerate): drop the flattest vertex and go on.
      size_t best = 0;
      float bestArea = 1e30f;
      for (size_t i = 0; i < m; ++i) {
        float ar = std::fabs(cross3(pts[idx[(i + m - 1) % m]], pts[idx[i]], pts[idx[(i + 1) % m]]));
        if (ar < bestArea) {
          bestArea = ar;
          best = i;
        }
      }
      idx.erase(idx.begin() + long(best));
    }
  }
  // The last three vertices are the final triangle, unless they are flat or run clockwise.
  if (idx.size() == 3 && cross3(pts[idx[0]], pts[idx[1]], pts[idx[2]]) > 0) parts.push_back(idx);

  // Merge neighbours.
  auto toPts = [&](const std::vector<int>& ix) {
    std::vector<b2Vec2> v;
    v.reserve(ix.size());
    for (int i : ix) v.push_back(pts[i]);
    return v;
  };
  bool merged = true;
  // Starts again from the first pair after each merge, since a grown part may now fit others. Each
  // merge removes one part, so this ends.
  while (merged) {
    merged = false;
    for (size_t i = 0; i < parts.size() && !merged; ++i) {
      for (size_t j = i + 1; j < parts.size() && !merged; ++j) {
        auto& A = parts[i];
        auto& B = parts[j];
        // The two shared vertices count once: two triangles give 3 + 3 - 2 = 4 points.
        if (A.size() + B.size() - 2 > size_t(b2_maxPolygonVertices)) continue;
        for (size_t k = 0; k < A.size() && !merged; ++k) {
          int u = A[k], v = A[(k + 1) % A.size()];
          for (size_t l = 0; l < B.size(); ++l) {
            // Both parts run counter-clockwise, so the shared edge u to v in A appears as v to u
            // in B.
            if (B[l] != v || B[(l + 1) % B.size()] != u) continue;
            std::vector<int> M;
            // Goes round A from v to u, then adds B's points after u, hence t = 2. A = {0, 1, 2}
            // and B = {0, 2, 3} share the edge 2 to 0 and give {0, 1, 2, 3}.
            for (size_t t = 0; t < A.size(); ++t) M.push_back(A[(k + 1 + t) % A.size()]);
            for (size_t t = 2; t < B.size(); ++t) M.push_back(B[(l + t) % B.size()]);
            if (isConvexCCW(toPts(M))) {
              A = M;
              // j is above i, so A stays in place; `merged` then ends the loops before B, which no
              // longer names the same part, is used again.
              parts.erase(parts.begin() + long(j));
              merged = true;
            }
            break;
          }
        }
      }
    }
  }
  for (auto& p : parts) out.push_back(toPts(p));
}

}  // namespace

float signedArea(const std::vector<b2Vec2>& p) {
  // The unit square from (0,0) counter-clockwise sums to 0 + 1 + 1 + 0 = 2, so its area is 1;
  // reversed, it is -1.
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const b2Vec2& u = p[i];
    const b2Vec2& v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

std::vector<std::vector<b2Vec2>> convexParts(const std::vector<b2Vec2>& points) {
  std::vector<b2Vec2> pts;
  pts.reserve(points.size());
  for (const b2Vec2& q : points) {
    // The limit is 1e-5 squared, measured from the last point kept. The loop after this one does
    // the same across the join, so an outline that repeats its first point at the end is accepted.
    if (!pts.empty() && b2DistanceSquared(q, pts.back()) < 1e-10f) continue;
    pts.push_back(q);
  }
  while (pts.size() > 1 && b2DistanceSquared(pts.front(), pts.back()) < 1e-10f) pts.pop_back();
  std::vector<std::vector<b2Vec2>> parts, out;
  if (pts.size() < 3) return out;
  if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  split(pts, parts);
  for (auto& part : parts)
    if (polygonOk(part)) out.push_back(std::move(part));
  return out;
}

}  // namespace kf
