// Delayed calls and routines, on scaled game time: neither advances while the
// time scale is 0. Due calls run in the order they fall due (then the order
// they were asked for); a call cancelled by an earlier one of the same batch
// does not run. Routines run once when started, then once a frame.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace kf {

void Engine::invoke(Behaviour* b, const std::string& op, float delay) {
  delayed_.push_back({b, op, time.time + std::max(0.0f, delay), seq_++});
}

void Engine::cancelInvoke(Behaviour* b, const std::string* op) {
  for (auto& d : delayed_)
    if (d.b == b && (!op || d.op == *op)) cancelledSeqs_.push_back(d.seq);
  std::erase_if(delayed_, [&](const Delayed& d) { return d.b == b && (!op || d.op == *op); });
}

bool Engine::isInvoking(const Behaviour* b, const std::string& op) const {
  for (auto& d : delayed_)
    if (d.b == b && d.op == op) return true;
  return false;
}

int Engine::startRoutine(Behaviour* b, Behaviour::Routine r) {
  int id = nextRoutine_++;
  // The first step runs at once, in the frame of the call.
  if (!r()) return id;
  routines_.push_back({b, id, std::move(r)});
  return id;
}

void Engine::stopRoutines(Behaviour* b) {
  std::erase_if(routines_, [&](const RoutineSlot& r) { return r.b == b; });
}

void Engine::runDelayed() {
  if (time.timeScale == 0 || delayed_.empty()) return;
  std::vector<Delayed> due;
  std::vector<Delayed> rest;
  for (auto& d : delayed_) (d.due <= time.time + 1e-6f ? due : rest).push_back(d);
  if (due.empty()) return;
  delayed_.swap(rest);
  std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& d : due) {
    // Cancelled while an earlier call of this batch ran?
    if (!d.b->object || d.b->object->destroyed()) continue;
    if (d.seq < 0) continue;
    bool cancelled = false;
    for (auto& c : cancelledSeqs_)
      if (c == d.seq) cancelled = true;
    if (cancelled) continue;
    if (!d.b->call(d.op)) log::error("no operation " + d.b->info->name + "." + d.op + " to call");
  }
  cancelledSeqs_.clear();
}

void Engine::runRoutines() {
  if (time.timeScale == 0 || routines_.empty()) return;
  std::vector<RoutineSlot> snap = routines_;
  for (auto& r : snap) {
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const RoutineSlot& s) { return s.id == r.id; });
    if (it == routines_.end()) continue;  // stopped by an earlier routine
    bool more = r.fn();
    if (!more) {
      it = std::find_if(routines_.begin(), routines_.end(),
                        [&](const RoutineSlot& s) { return s.id == r.id; });
      if (it != routines_.end()) routines_.erase(it);
    }
  }
}

}  // namespace kf
