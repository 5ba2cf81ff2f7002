/*
 * Both zones let hero() sort out who entered: anything but a living "Player" comes back as null
 * and is ignored. levelShape then replaces x and y, while level8stuff replaces x alone.
 */
#include "levels/puzzles/zones.h"

#include "engine/physics/Physics.h"

namespace {
kf::Object* hero(kf::Collider* other) {
  // Liveness is tested before the name is read, since a collider can outlive its object.
  if (!other || !kf::alive(other->object) || other->object->name != "Player") return nullptr;
  return other->object;
}
}  // namespace

void levelShape::onTriggerEnter(kf::Collider* other) {
  if (kf::Object* p = hero(other)) p->setPosition({res.x, res.y, p->position().z});
}

void level8stuff::onTriggerEnter(kf::Collider* other) {
  if (kf::Object* p = hero(other)) {
    const kf::Vec3 at = p->position();
    p->setPosition({p1, at.y, at.z});
  }
}

KF_REGISTER(levelShape) {
  c.field("res", &levelShape::res);
  c.field("createCorpse", &levelShape::createCorpse);
}

KF_REGISTER(level8stuff) { c.field("p1", &level8stuff::p1); }
