// Scene-file names of the physics components. `enabled` is registered for
// every component by the scene loader.
#include "engine/physics/Physics.h"

namespace kf {

namespace {

BodyType parseBodyType(const nlohmann::json& j) {
  if (!j.is_string()) throw ContentError("expected \"static\", \"kinematic\" or \"dynamic\"");
  auto s = j.get<std::string>();
  if (s == "static") return BodyType::Static;
  if (s == "kinematic") return BodyType::Kinematic;
  if (s == "dynamic") return BodyType::Dynamic;
  throw ContentError("expected \"static\", \"kinematic\" or \"dynamic\", not \"" + s + "\"");
}

const char* bodyTypeName(BodyType t) {
  switch (t) {
    case BodyType::Static:
      return "static";
    case BodyType::Kinematic:
      return "kinematic";
    default:
      return "dynamic";
  }
}

}  // namespace

KF_REGISTER(Rigidbody) {
  c.custom(
      "bodyType",
      [](Rigidbody& r, const nlohmann::json& j, RefContext&) { r.type = parseBodyType(j); },
      [](Rigidbody& r) -> Value { return std::string(bodyTypeName(r.type)); });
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

namespace kf {
// See linkBuiltinComponents: keeps these registrations in static links.
void linkPhysicsComponents() {}
}  // namespace kf
