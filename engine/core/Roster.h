// The live components of one kind, for whoever must walk them every frame (the runtime's
// animators and cameras, the interface's modal windows) or hear of each one added. A roster is
// handed every component added to a live object's tree or a scene being built; it keeps those of
// its kind, in the order they came, until they are dropped (destroyed, their scene unloaded or
// refused). The runtime holds the rosters and offers them each component, so it never asks a
// component what kind it is.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace kf {

class ComponentRoster {
 public:
  virtual ~ComponentRoster() = default;
  // A component was added: kept when it is of this roster's kind.
  virtual void offer(Component* c) = 0;
  // Those that `gone` says are gone leave.
  virtual void dropIf(const std::function<bool(const Component*)>& gone) = 0;
};

template <class T>
class Roster final : public ComponentRoster {
 public:
  void offer(Component* c) override {
    if (T* t = componentAs<T>(c)) items_.push_back(t);
  }
  void dropIf(const std::function<bool(const Component*)>& gone) override {
    std::erase_if(items_, [&](const T* t) { return gone(t); });
  }
  const std::vector<T*>& items() const { return items_; }
  size_t size() const { return items_.size(); }
  T* operator[](size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T*> items_;
};

}  // namespace kf
