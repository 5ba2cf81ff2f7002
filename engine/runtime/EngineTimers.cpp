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
  long key = routineSeq_++;
  routines_.emplace(key, RoutineSlot{b, id, std::move(r)});
  routinesOf_[b].push_back(key);
  return id;
}

void Engine::stopRoutines(Behaviour* b) {
  auto it = routinesOf_.find(b);
  if (it == routinesOf_.end()) return;
  for (long key : it->second) routines_.erase(key);
  routinesOf_.erase(it);
}

// A routine that finished: out of both lists.
void Engine::endRoutine(long key) {
  auto it = routines_.find(key);
  if (it == routines_.end()) return;  // stopped meanwhile
  auto of = routinesOf_.find(it->second.b);
  if (of != routinesOf_.end()) {
    std::erase(of->second, key);
    if (of->second.empty()) routinesOf_.erase(of);
  }
  routines_.erase(it);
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

// Each routine listed when the pass began, in order; one stopped by an earlier one is skipped, and
// those started meanwhile (listed after the last one) wait for the next frame.
void Engine::runRoutines() {
  if (time.timeScale == 0 || routines_.empty()) return;
  const long last = routines_.rbegin()->first;
  for (auto it = routines_.begin(); it != routines_.end() && it->first <= last;) {
    const long key = it->first;
    Behaviour::Routine fn = it->second.fn;  // a copy: the routine may stop itself
    if (!fn()) endRoutine(key);
    it = routines_.upper_bound(key);
  }
}

}  // namespace kf
