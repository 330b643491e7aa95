#include "engine/physics/character_body.hpp"

#include "engine/physics/physics_world.hpp"

namespace engine {

namespace {
// Rises smaller than this are the ground's own unevenness, not a step.
constexpr float kLeastStep = 0.005f;
// How far past a step's edge its top is looked for.
constexpr float kOverEdge = 0.05f;
}  // namespace

// Where the capsule stands this step, in world space.
struct CharacterBody::Feet {
  Vec3 base;         // the lowest point of the capsule
  Vec3 ball;         // the centre of its lower cap
  float radius = 0;  // of the caps
  const btCollisionObject* self = nullptr;
};

void CharacterBody::awake() {
  auto* rb = getComponent<Rigidbody>();
  if (!rb) rb = gameObject().addComponent<Rigidbody>();
  if (!getComponent<CapsuleCollider>()) {
    auto* capsule = gameObject().addComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
  }
  // Upright for good: it turns only when told to.
  rb->constraints |= RigidbodyConstraints::FreezeRotation;
}

void CharacterBody::applyRootMotion(const Vec3& displacement, float dt) {
  if (dt > 0) move(displacement / dt);
}

void CharacterBody::jump(float upwardSpeed) {
  auto* rb = getComponent<Rigidbody>();
  if (!rb) return;
  const Vec3 v = rb->velocity();
  rb->setVelocity({v.x, upwardSpeed, v.z});
  jumping_ = upwardSpeed > 0;
  grounded_ = false;
}

bool CharacterBody::findGround(const Feet& f) {
  PhysicsWorld& world = Engine::current().system<PhysicsWorld>();
  const float steepest = std::cos(slopeLimit * kDeg2Rad);
  // Touching ground of slope n lies r / n.y below the cap's centre.
  const float reach = f.radius / std::max(steepest, 0.05f) + groundCheckDistance;
  RaycastHit hit;
  grounded_ = false;
  groundNormal_ = Vec3(0, 1, 0);
  ground_ = nullptr;
  if (!world.raycast(f.ball, Vec3(0, -1, 0), reach, groundLayers, &hit, f.self)) return false;
  if (hit.normal.y < steepest) return false;  // too steep to stand on
  groundGap_ = hit.distance - f.radius / hit.normal.y;
  if (groundGap_ > groundCheckDistance) return false;
  grounded_ = true;
  groundNormal_ = hit.normal;
  ground_ = hit.collider;
  return true;
}

bool CharacterBody::climb(const Feet& f, float dt) {
  const float speed = magnitude(wanted_);
  if (speed <= 0 || stepHeight <= 0) return false;
  PhysicsWorld& world = Engine::current().system<PhysicsWorld>();
  const Vec3 dir = wanted_ / speed;
  const float reach = f.radius + speed * dt + kOverEdge;
  const float steepest = std::cos(slopeLimit * kDeg2Rad);
  // A riser ahead at foot level...
  RaycastHit riser;
  if (!world.raycast(f.base + Vec3(0, kLeastStep * 2, 0), dir, reach, groundLayers, &riser, f.self)) return false;
  if (riser.normal.y >= steepest) return false;  // a slope, walked as ground
  // ...that ends below the step height, with room above it...
  const Vec3 above = f.base + Vec3(0, stepHeight + kLeastStep, 0);
  if (world.raycast(above, dir, riser.distance + kOverEdge + f.radius, groundLayers, nullptr, f.self)) return false;
  // ...and a top to stand on just past its edge.
  RaycastHit top;
  const Vec3 overTop = above + dir * (riser.distance + kOverEdge);
  if (!world.raycast(overTop, Vec3(0, -1, 0), stepHeight + kLeastStep, groundLayers, &top, f.self)) return false;
  const float rise = top.point.y - f.base.y;
  if (top.normal.y < steepest || rise < kLeastStep || rise > stepHeight) return false;
  transform().setPosition(transform().position() + Vec3(0, rise + kLeastStep, 0));
  // Until its middle is over the top, its ray still sees the foot of the step.
  climbing_ = 1 + static_cast<int>((riser.distance + f.radius + kOverEdge) / std::max(speed * dt, 1e-3f));
  return true;
}

void CharacterBody::fixedUpdate() {
  auto* rb = getComponent<Rigidbody>();
  auto* capsule = getComponent<CapsuleCollider>();
  if (!rb || !capsule || rb->isKinematic || !rb->nativeBody()) return;
  const float dt = Engine::current().fixedDeltaTime();
  const Vec3 scale = glm::abs(transform().lossyScale());
  Feet f;
  f.radius = capsule->radius * std::max(scale.x, scale.z);
  const float half = std::max(capsule->height * scale.y * 0.5f, f.radius);
  const Vec3 middle = transform().transformPoint(capsule->center);
  f.base = middle - Vec3(0, half, 0);
  f.ball = f.base + Vec3(0, f.radius, 0);
  f.self = rb->nativeBody();

  Vec3 v = rb->velocity();
  if (jumping_ && v.y > 0) {
    grounded_ = false;
    return;
  }
  jumping_ = false;
  const Vec3 lastNormal = groundNormal_;
  const bool found = findGround(f);
  if (climbing_ > 0) {
    // Lifted onto a step, it crosses the edge level until it stands on the top.
    --climbing_;
    if (!found || groundGap_ > kLeastStep * 2) {
      grounded_ = true;
      groundNormal_ = lastNormal;
      holdUp(*rb);
      rb->setVelocity(wanted_);
      return;
    }
    climbing_ = 0;
  }
  if (!found) return;  // airborne: gravity and what speed it had
  const bool stepped = climb(f, dt);
  // On the ground it follows the ground at the wanted horizontal speed, and is drawn down onto it
  // over a gap.
  holdUp(*rb);
  const Vec3 n = groundNormal_;
  v = wanted_;
  v.y = -(n.x * wanted_.x + n.z * wanted_.z) / n.y;
  if (!stepped && groundGap_ > 0) v.y -= groundGap_ / dt;
  rb->setVelocity(v);
}

void CharacterBody::holdUp(Rigidbody& rb) {
  // Gravity is held off while it stands, so a slope it can stand on does not pull it down.
  if (rb.useGravity) rb.addForce(-Physics::gravity(), ForceMode::Acceleration);
}

}  // namespace engine
