// Scene-file names of the physics components. `enabled` is registered for
// every component by the scene loader.
#include "engine/core/EnumField.h"
#include "engine/physics/Physics.h"

namespace kf {

namespace {

constexpr EnumName<BodyType> kBodyTypes[] = {{"static", BodyType::Static},
                                             {"kinematic", BodyType::Kinematic},
                                             {"dynamic", BodyType::Dynamic}};

}  // namespace

KF_REGISTER(Rigidbody) {
  enumField(c, "bodyType", &Rigidbody::type, kBodyTypes);
  c.field("mass", &Rigidbody::mass);
  c.field("gravityScale", &Rigidbody::gravityScale);
  c.field("freezeRotation", &Rigidbody::freezeRotation);
  c.field("bullet", &Rigidbody::bullet);
  c.field("linearDamping", &Rigidbody::linearDamping);
  c.field("friction", &Rigidbody::friction);
  c.field("bounciness", &Rigidbody::bounciness);
}

// The base, so that a field of type Collider* can name any kind of collider.
KF_REGISTER(Collider) {
  c.field("offset", &Collider::offset);
  c.field("isTrigger", &Collider::isTrigger);
}

KF_REGISTER(BoxCollider) {
  c.base<Collider>();
  c.field("size", &BoxCollider::size);
}

KF_REGISTER(CircleCollider) {
  c.base<Collider>();
  c.field("radius", &CircleCollider::radius);
}

KF_REGISTER(PolygonCollider) {
  c.base<Collider>();
  c.field("points", &PolygonCollider::points);
}

KF_REGISTER(ConstantForce) { c.field("force", &ConstantForce::force); }

}  // namespace kf
