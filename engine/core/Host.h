// What objects and behaviours need from whatever runs them: activation
// changes, delayed calls and routines. The runtime's Engine implements it and
// is the current host while it lives. With no host, objects are plain data:
// activating or enabling them changes nothing else.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace kf {

class ObjectHost {
 public:
  static ObjectHost* current();
  static void setCurrent(ObjectHost* host);

  // ---- activation (Object and Component report these) ----
  virtual void hierarchyActivated(Object* o) = 0;
  virtual void hierarchyDeactivated(Object* o) = 0;
  virtual void componentEnabledChanged(Component* c) = 0;
  virtual void componentAdded(Component* c) = 0;

  // ---- delayed calls and routines (Behaviour's own calls land here) ----
  virtual void invoke(Behaviour* b, const std::string& op, float delay) = 0;
  virtual void cancelInvoke(Behaviour* b, const std::string* op) = 0;  // null: every op
  virtual bool isInvoking(const Behaviour* b, const std::string& op) const = 0;
  virtual int startRoutine(Behaviour* b, Behaviour::Routine r) = 0;
  virtual void stopRoutines(Behaviour* b) = 0;

 protected:
  ~ObjectHost() = default;
};

}  // namespace kf
