// Scene-file names of the physics components. `enabled` is registered for
// every component by the scene loader. The bounds keep what Box2D asserts on
// (a body at 1e39, no mass, a shape of no size or of infinite area) an error
// of the scene file instead.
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
  c.field("mass", &Rigidbody::mass).above(0, 1e6);
  c.field("gravityScale", &Rigidbody::gravityScale).within(-1e3, 1e3);
  c.field("freezeRotation", &Rigidbody::freezeRotation);
  c.field("bullet", &Rigidbody::bullet);
  c.field("linearDamping", &Rigidbody::linearDamping).within(0, 1e3);
  c.field("friction", &Rigidbody::friction).within(0, 100);
  c.field("bounciness", &Rigidbody::bounciness).within(0, 10);
}

// The base, so that a field of type Collider* can name any kind of collider.
KF_REGISTER(Collider) {
  c.field("offset", &Collider::offset).within(-1e5, 1e5);
  c.field("isTrigger", &Collider::isTrigger);
  c.field("group", &Collider::group).within(-32768, 32767);
}

KF_REGISTER(BoxCollider) {
  c.base<Collider>();
  c.field("size", &BoxCollider::size).within(0, 1e4);  // 0: no shape
}

KF_REGISTER(CircleCollider) {
  c.base<Collider>();
  c.field("radius", &CircleCollider::radius).within(0, 1e4);
}

KF_REGISTER(PolygonCollider) {
  c.base<Collider>();
  c.field("points", &PolygonCollider::points).within(-1e4, 1e4);
}

KF_REGISTER(ConstantForce) { c.field("force", &ConstantForce::force).within(-1e6, 1e6); }

}  // namespace kf
