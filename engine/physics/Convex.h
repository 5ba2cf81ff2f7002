// Polygons made into the convex parts Box2D's polygon shapes take.
//
// A b2PolygonShape is one convex polygon of at most b2_maxPolygonVertices
// points, and b2PolygonShape::Set quietly turns points it cannot use into a
// stand-in box. A PolygonCollider may have any number of points, either way
// round, convex or not: it is built from these parts, never from a stand-in.
// Plain geometry, with no world or body, so it is tested on its own.
#pragma once

#include <box2d/b2_math.h>

#include <vector>

namespace kf {

// The polygon's area, positive when its points go counter-clockwise.
float signedArea(const std::vector<b2Vec2>& points);

// Splits a simple polygon (its points in order, either way round) into
// convex counter-clockwise parts of 3 to b2_maxPolygonVertices points, each
// one that b2PolygonShape::Set takes as it is. Neighbouring points closer
// than 1e-5 count once. A convex polygon that fits stays one part. What no
// part can hold is left out (points welded closer than b2_linearSlop, no
// area): a flat or collinear polygon has no parts. One that crosses itself
// still gives sound parts, though they need not cover it.
std::vector<std::vector<b2Vec2>> convexParts(const std::vector<b2Vec2>& points);

}  // namespace kf
