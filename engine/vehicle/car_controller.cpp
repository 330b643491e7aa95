/*
 * Runs a wheeled vehicle on Bullet's raycast vehicle, with a waypoint driver and a chase camera
 * beside it. Each physics step first makes sure a Bullet vehicle exists for the current body, then
 * turns throttle, brake and steering into per-wheel values; after that, each frame copies the
 * wheel poses to the models. Subclasses supply the wheels, which of them are driven and how each
 * is braked. The waypoint driver only writes the same public inputs a player would, and the camera
 * only reads its target's transform.
 */
#include "engine/vehicle/car_controller.hpp"

#include "engine/physics/bullet_math.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/vehicle/vehicle_input.hpp"

namespace engine {

namespace {

// Wheel rays see what a driver would: solid colliders, not triggers, not the car itself.
class Raycaster : public btVehicleRaycaster {
 public:
  Raycaster(PhysicsWorld& world, const btCollisionObject* self) : world_(world), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    const btVector3 d = to - from;
    const float len = d.length();
    // A ray without length has no direction, and dividing by len below would give NaNs.
    if (len <= 0) return nullptr;
    RaycastHit hit;
    if (!world_.raycast(fromBt(from), fromBt(d / len), len, kAllLayers, &hit, self_)) return nullptr;
    result.m_hitPointInWorld = toBt(hit.point);
    result.m_hitNormalInWorld = toBt(hit.normal);
    // Bullet scales this fraction by the ray's length to find the suspension length: a hit 0.35 m
    // down a 0.7 m ray gives 0.5.
    result.m_distFraction = hit.distance / len;
    return hit.collider;
  }

 private:
  PhysicsWorld& world_;
  const btCollisionObject* self_;
};

}  // namespace

WheeledVehicle::WheeledVehicle() = default;

WheeledVehicle::~WheeledVehicle() { release(); }

void WheeledVehicle::onEnable() {}

void WheeledVehicle::onDisable() {
  if (!vehicle_) return;
  // Switched off, the vehicle keeps its wheels and rolls on. (Gone with its object, its body
  // leaves the world and takes the vehicle with it.)
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    // Bullet keeps the last force and brake it was given, so a held throttle would go on driving
    // the car.
    vehicle_->applyEngineForce(0, i);
    vehicle_->setBrake(0, i);
  }
}

void WheeledVehicle::onDestroy() { release(); }

// Can be called repeatedly. The world holds a plain pointer to the vehicle, so the action is
// removed before the vehicle is deleted, and the vehicle goes before the raycaster it points to.
void WheeledVehicle::release() {
  if (vehicle_)
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeAction(vehicle_.get());
  vehicle_.reset();
  raycaster_.reset();
  chassis_ = nullptr;
}

// True when a vehicle stands on the current native body. A replaced body means a full rebuild,
// which also rereads the wheel set-up. The error is logged once, until a build succeeds.
bool WheeledVehicle::ensureVehicle() {
  auto* rb = getComponent<Rigidbody>();
  btRigidBody* body = rb ? rb->nativeBody() : nullptr;
  if (!body) {
    if (!rb) release();  // its chassis is gone for good
    if (!warned_) logError("Wheeled vehicle on ", name(), " needs an enabled Rigidbody on the same object");
    warned_ = true;
    return false;
  }
  if (vehicle_ && chassis_ == body) return true;
  release();
  PhysicsWorld& w = Engine::current().system<PhysicsWorld>();
  raycaster_ = std::make_unique<Raycaster>(w, body);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
  // Bullet does not move a sleeping body, so a car that had come to rest would ignore the pedals.
  body->setActivationState(DISABLE_DEACTIVATION);
  for (const WheelMount& mount : wheelMounts()) {
    // Wheels are numbered in the order they are added, so the mounts' order must match the indices
    // that driven, wheelBrake and wheelModel expect.
    btWheelInfo& wheel = vehicle_->addWheel(toBt(mount.position), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            suspensionRestLength, wheelRadius, tuning, mount.steered);
    wheel.m_suspensionStiffness = suspensionStiffness;
    wheel.m_wheelsDampingCompression = suspensionCompression;
    wheel.m_wheelsDampingRelaxation = suspensionDamping;
    wheel.m_maxSuspensionTravelCm = maxSuspensionTravelCm;
    wheel.m_frictionSlip = frictionSlip;
    wheel.m_rollInfluence = rollInfluence;
    wheel.m_maxSuspensionForce = 1e6f;
  }
  w.addAction(vehicle_.get(), *rb);
  chassis_ = body;
  warned_ = false;
  return true;
}

Rigidbody* WheeledVehicle::chassis() const { return getComponent<Rigidbody>(); }

float WheeledVehicle::forwardSpeed() const { return vehicle_ ? vehicle_->getCurrentSpeedKmHour() : 0.0f; }

bool WheeledVehicle::isGrounded() const {
  if (!vehicle_) return false;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) return true;
  return false;
}

void WheeledVehicle::fixedUpdate() {
  if (ensureVehicle()) engineUpdate();
}

void WheeledVehicle::engineUpdate() {
  if (!vehicle_) return;
  const float dt = Engine::current().fixedDeltaTime();
  const float v = forwardSpeed();
  const float t = checkedInput(throttle, *this, "throttle", -1, 1);
  float drive = 0;
  // Brake sources are combined with max, not added, so pedal, reverse press and engine braking
  // together stay within the strongest one.
  float brakeForce = checkedInput(brake, *this, "brake", 0, 1) * maxBrakeForce;
  if (t > 0) {
    // Throttle 0.5 at -10 km/h gives no drive and 0.5 * 3000 = 1500 N of brake; from -1 km/h
    // upward the motor takes over.
    if (v < -1) brakeForce = std::max(brakeForce, t * maxBrakeForce);  // rolling back: stop first
    else if (v < maxSpeed) drive = t * maxMotorForce;
  } else if (t < 0) {
    if (v > 1) brakeForce = std::max(brakeForce, -t * maxBrakeForce);  // a reverse press brakes first
    else if (-v < maxReverseSpeed) drive = t * maxMotorForce;
  } else {
    brakeForce = std::max(brakeForce, engineBraking);
  }
  // Less lock at speed, as a driver would steer.
  const float speedFactor = lerp(1.0f, 0.35f, std::fabs(v) / std::max(1.0f, maxSpeed));
  // At 80 of 160 km/h the factor is 0.675, so full lock is 30 * 0.675 = 20.25 degrees, passed to
  // Bullet in radians.
  const float steer = checkedInput(steering, *this, "steering", -1, 1) * maxSteerAngle * speedFactor * kDeg2Rad;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    // Bullet multiplies the engine force by the time step itself, so it stays in newtons; the
    // brake is scaled here, 3000 N over a 0.02 s step being 60.
    vehicle_->applyEngineForce(driven(i) ? drive : 0, i);
    // Bullet's brake is the most rolling impulse a wheel may take in one step.
    vehicle_->setBrake(wheelBrake(i, brakeForce) * dt, i);
    // addWheel stored the mount's steered value in this flag.
    vehicle_->setSteeringValue(vehicle_->getWheelInfo(i).m_bIsFrontWheel ? steer : 0, i);
  }
}

void WheeledVehicle::lateUpdate() {
  if (!vehicle_) return;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    GameObject* w = wheelModel(i);
    if (!w) continue;
    // True takes the chassis pose from the body's motion state, so the wheels keep to the
    // interpolated chassis between physics steps.
    vehicle_->updateWheelTransform(i, true);
    const btTransform& t = vehicle_->getWheelInfo(i).m_worldTransform;
    Vec3 position = fromBt(t.getOrigin());
    Quat rotation = fromBt(t.getRotation());
    adjustWheelPose(position, rotation);
    w->transform().setPositionAndRotation(position, rotation);
  }
}

// ---------------------------------------------------------------- car

std::vector<WheeledVehicle::WheelMount> CarController::wheelMounts() const {
  std::vector<WheelMount> out;
  for (size_t i = 0; i < wheelPositions.size(); ++i) out.push_back({wheelPositions[i], i < 2});
  return out;
}

float CarController::wheelBrake(int wheel, float pedalBrake) const {
  // With the handbrake on, a 1500 N pedal gives the rear wheels 3000 N, not 4500.
  return handbrake && wheel >= 2 ? std::max(pedalBrake, maxBrakeForce) : pedalBrake;
}

GameObject* CarController::wheelModel(int wheel) const {
  return wheel >= 0 && wheel < 4 ? wheelObjects[static_cast<size_t>(wheel)].get() : nullptr;
}

// ---------------------------------------------------------------- AI driver

std::vector<Vec3> CarAIController::course() const {
  // Waypoints whose object is gone are skipped, which moves later points down an index. The
  // container is used when no listed waypoint is left.
  std::vector<Vec3> out;
  for (const auto& w : waypoints)
    if (GameObject* g = w.get()) out.push_back(g->transform().position());
  if (out.empty())
    if (GameObject* c = waypointContainer.get())
      for (Transform* t : c->transform().children()) out.push_back(t->position());
  return out;
}

void CarAIController::start() {
  if (course().empty()) logWarning("CarAIController on ", name(), " has no waypoints; it will stand still");
}

void CarAIController::fixedUpdate() {
  auto* car = getComponent<CarController>();
  if (!car) return;
  const std::vector<Vec3> pts = course();
  const int n = static_cast<int>(pts.size());
  if (!drivingEnabled || n == 0 || (!loop && currentWaypoint >= n)) {
    car->throttle = 0;
    car->steering = 0;
    car->brake = 1;
    return;
  }
  // The index is public and the course is reread every step, so it may lie outside the current
  // points.
  currentWaypoint = clamp(currentWaypoint, 0, n - 1);
  const Transform& t = transform();
  // Heights are zeroed so that a waypoint above or below the road can still be reached.
  if (distance(t.position() * Vec3(1, 0, 1), pts[size_t(currentWaypoint)] * Vec3(1, 0, 1)) < reachDistance) {
    ++currentWaypoint;
    if (currentWaypoint >= n) {
      // The index now equals n, so the next step takes the stopping branch above.
      if (!loop) return;
      currentWaypoint = 0;
      ++lapsCompleted;
    }
  }
  const Vec3 target = pts[size_t(currentWaypoint)];
  const Vec3 local = t.inverseTransformPoint(target);
  const float heading = std::atan2(local.x, local.z) * kRad2Deg;  // positive: target to the right
  // With 30 degrees of lock, a target 15 degrees to the right gives 0.5, and 30 or more gives full
  // lock.
  car->steering = clamp(heading / std::max(1.0f, car->maxSteerAngle), -1.0f, 1.0f);

  // How sharp the turn at the target is, and how near it is.
  const int prevIndex = (currentWaypoint - 1 + n) % n;
  // Without looping, the last point is its own successor; out is then zero and the turn counts as
  // straight.
  const int nextIndex = loop ? (currentWaypoint + 1) % n : std::min(currentWaypoint + 1, n - 1);
  const Vec3 in = pts[size_t(currentWaypoint)] - pts[size_t(prevIndex)];
  const Vec3 out = pts[size_t(nextIndex)] - pts[size_t(currentWaypoint)];
  const float turn = (sqrMagnitude(in) > 0 && sqrMagnitude(out) > 0) ? angleBetween(in * Vec3(1, 0, 1), out * Vec3(1, 0, 1)) : 0;
  const float d = distance(t.position(), target);
  float desired = cruiseSpeed;
  // A 45 degree turn is halfway: 60 and 25 km/h give 42.5.
  if (d < brakingDistance) desired = lerp(cruiseSpeed, cornerSpeed, turn / 90.0f);
  // Facing well away from the point (just past a corner): take it slowly.
  desired = std::min(desired, lerp(cruiseSpeed, cornerSpeed, std::fabs(heading) / 45.0f));
  const float v = car->forwardSpeed();
  if (v < desired) {
    car->throttle = clamp((desired - v) / 10.0f, 0.3f, 1.0f);
    car->brake = 0;
  } else {
    car->throttle = 0;
    // Up to 3 km/h too fast it just coasts, which avoids flicking between throttle and brake; 5
    // over gives a third of the brake, 15 or more all of it.
    car->brake = v > desired + 3 ? clamp((v - desired) / 15.0f, 0.0f, 1.0f) : 0.0f;
  }
}

// ---------------------------------------------------------------- camera

Vec3 CarCamera::desiredPosition(const Transform& t) const {
  Vec3 back = -t.forward();
  back.y = 0;
  // A car pointing straight up or down has no flat heading to normalise, so the world's -Z stands
  // in.
  back = sqrMagnitude(back) > 1e-6f ? normalized(back) : Vec3(0, 0, -1);
  return t.position() + back * distance + Vec3(0, height, 0);
}

void CarCamera::snap() {
  GameObject* car = target.get();
  if (!car) return;
  transform().setPosition(desiredPosition(car->transform()));
  transform().lookAt(car->transform().position() + Vec3(0, lookAtHeight, 0));
}

void CarCamera::lateUpdate() {
  GameObject* car = target.get();
  if (!car) return;
  const float dt = Time::deltaTime();
  // The exponential makes the smoothing independent of frame rate: at 6 per second, two 1/60 s
  // frames close the same share of a fixed gap as one of 1/30 s.
  const float k = 1.0f - std::exp(-followSpeed * dt);
  transform().setPosition(lerp(transform().position(), desiredPosition(car->transform()), k));
  transform().lookAt(car->transform().position() + Vec3(0, lookAtHeight, 0));
}

}  // namespace engine
