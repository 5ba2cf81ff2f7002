// What physics a scene may start with, checked when it is built (by the
// content check and before a load goes live), so that no scene file within
// the other limits can make each step cost seconds: bodies piled on one
// point touch pairwise, and the step's work grows with the square of them.
//
// - At most kMaxDynamicBodies dynamic Rigidbodies.
// - At most kMaxStartPairs pairs of colliders whose boxes overlap at the
//   start where one at least is on a dynamic body (the contacts the first
//   step would make), counted on each collider's box in the world (a turned
//   shape by the circle round it).
#pragma once

#include <string>
#include <vector>

namespace kf {

class Scene;

constexpr size_t kMaxDynamicBodies = 5000;
constexpr size_t kMaxStartPairs = 50000;

// "FILE: OBJECT: FIELD: problem" for each limit passed (at most one each).
std::vector<std::string> physicsStartProblems(const Scene& s, const std::string& file);

}  // namespace kf
