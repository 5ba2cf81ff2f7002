#include "story/Links.h"

#include "engine/runtime/Engine.h"

namespace links {

kf::Behaviour* find(const std::string& cls) {
  if (!kf::Engine::exists()) return nullptr;
  const kf::ClassInfo* want = kf::Registry::get().find(cls);
  if (!want) return nullptr;
  kf::Behaviour* dormant = nullptr;
  for (kf::Object* o : kf::Engine::get().allObjects())
    for (auto& c : o->components()) {
      if (!c->info || !c->info->isA(want) || !c->isBehaviour()) continue;
      auto* b = static_cast<kf::Behaviour*>(c.get());
      if (o->activeInHierarchy()) return b;
      if (!dormant && b->awoken) dormant = b;
    }
  return dormant;
}

static const kf::FieldInfo* fieldOf(kf::Component* c, const std::string& field) {
  if (!c || !c->info) return nullptr;
  return c->info->field(field);
}

kf::Object* objectField(kf::Component* c, const std::string& field) {
  const kf::FieldInfo* f = fieldOf(c, field);
  if (!f || !f->get) return nullptr;
  kf::Value v = f->get(c);
  auto* o = std::get_if<kf::Object*>(&v);
  return o && kf::alive(*o) ? *o : nullptr;
}

bool numberField(kf::Component* c, const std::string& field, double& out) {
  const kf::FieldInfo* f = fieldOf(c, field);
  if (!f || !f->get) return false;
  kf::Value v = f->get(c);
  if (auto d = std::get_if<double>(&v)) {
    out = *d;
    return true;
  }
  if (auto b = std::get_if<bool>(&v)) {
    out = *b ? 1 : 0;
    return true;
  }
  return false;
}

bool setField(kf::Component* c, const std::string& field, const kf::Value& v) {
  const kf::FieldInfo* f = fieldOf(c, field);
  if (!f || !f->set) return false;
  f->set(c, v);
  return true;
}

bool setStatic(const std::string& cls, const std::string& field, const kf::Value& v) {
  const kf::ClassInfo* info = kf::Registry::get().find(cls);
  const kf::FieldInfo* f = info ? info->field(field) : nullptr;
  if (!f || !f->isStatic || !f->set) return false;
  f->set(nullptr, v);
  return true;
}

bool call(const std::string& cls, const std::string& op, const kf::Arg& arg) {
  kf::Behaviour* b = find(cls);
  return b && b->call(op, arg);
}

bool setActive(const std::string& cls, const std::string& field, bool on) {
  kf::Object* o = objectField(find(cls), field);
  if (!o) return false;
  o->setActive(on);
  return true;
}

kf::Behaviour* Cached::get() {
  if (b_ && kf::alive(b_)) return b_;
  b_ = nullptr;
  if (!kf::Engine::exists()) return nullptr;
  // Rooms that are not there yet are looked for again twice a second, not every frame.
  long frame = kf::Engine::get().time.frame;
  if (frame < nextTry_) return nullptr;
  b_ = find(cls_);
  if (!b_) nextTry_ = frame + 30;
  return b_;
}

}  // namespace links
