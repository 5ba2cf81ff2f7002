/*
 * A live reference passes on one test; only a missing or destroyed one goes on to build and log
 * the warning.
 */
#include "core/SceneRefs.h"

#include <string>

#include "engine/core/Log.h"

namespace props {

namespace {
// Returns false in all cases so that needs() can end on it; "?" stands in for a missing class or
// object.
bool report(const kf::Behaviour& b, const char* field, const char* what) {
  const std::string cls = b.info ? b.info->name : "?";
  const std::string where = kf::alive(b.object) ? b.object->path() : "?";
  kf::log::warn(where + ": " + cls + "." + field + ": not set, " + what);
  return false;
}
}  // namespace

bool needs(const kf::Behaviour& b, const char* field, const kf::Object* ref, const char* what) {
  return kf::alive(ref) || report(b, field, what);
}

bool needs(const kf::Behaviour& b, const char* field, const kf::Component* ref, const char* what) {
  return kf::alive(ref) || report(b, field, what);
}

}  // namespace props
