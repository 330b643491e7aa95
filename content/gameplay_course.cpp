// The course of the "Gameplay" scene: the pickup and finish markers, the waiting passengers, the
// waypoints the rivals drive and the rank points that count the cars ahead.
#include <string>

#include "content/gameplay_parts.hpp"
#include "content/model_looks.hpp"
#include "content/scene_objects.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/model/model.hpp"
#include "engine/physics/collider.hpp"
#include "player/civillian_loading.hpp"

namespace content::gameplay {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace scene_objects;

namespace {
const Color kPassengerShirts[] = {{0.9f, 0.3f, 0.3f, 1}, {0.95f, 0.75f, 0.2f, 1}, {0.3f, 0.7f, 0.4f, 1}};

// A passenger's walk: idle until "walking", then forward on root motion, the figure's legs and
// arms swinging with the model's own "Walk".
engine::AnimatorControllerPtr passengerController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->parameter("walking", engine::AnimatorParameterType::Trigger);
  c->state("Idle", 1.0f, true);
  auto& walk = c->state("Walk", 1.0f, true);
  walk.rootVelocity = Vec3(0, 0, 2.5f);
  if (auto figure = engine::Model::load("figure"); figure && figure->clip("Walk")) {
    auto clip = std::make_shared<engine::AnimationClip>(*figure->clip("Walk"));
    clip->rootVelocity = walk.rootVelocity;
    walk.motion(clip);
  }
  c->fromAnyState("Walk").when("walking");
  return c;
}

}  // namespace

Course buildCourse(engine::Scene& s) {
  Course course{};
  course.pickup =
      solidBox(s, "PickupPoint", "pickup", {0, 95, 80}, {8, 4, 3}, Color{1, 0.85f, 0.1f, 0.5f}, true);
  course.pickup->addComponent<engine::MinimapMarker>()->color = Color::yellow();
  // A ring on the road where the passengers wait, and a beam that shows it from afar.
  hideBox(course.pickup);
  const Color gold{1, 0.8f, 0.15f, 0.85f};
  markerRing(s, course.pickup, {0, -1, 0}, {0, 0, 0}, {1.4f, 1, 1.4f}, gold);
  markerRing(s, course.pickup, {0, -1, 0}, {0, 0, 0}, {0.35f, 20, 0.35f}, gold);
  // In the cargo levels crates wait at each stop, between the marker and the porter who loads them.
  GameObject* cargo = node(s, "CargoStack", course.pickup, {0, -1.5f, 4.5f});
  const Color wood{0.65f, 0.45f, 0.2f, 1};
  for (const Vec3 at : {Vec3(-0.6f, 0.35f, 0), Vec3(0.6f, 0.35f, 0), Vec3(0, 1.05f, 0)})
    node(s, "Crate", cargo, at)->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(1.1f, 0.7f, 0.8f), wood);
  cargo->setActive(false);
  // Tall enough to catch a vehicle flying over the finish as well as one driving through it.
  course.finish =
      solidBox(s, "FinishPoint", "Finish", {0, 94, 400}, {60, 200, 3}, Color{0.1f, 1, 0.3f, 0.35f}, true);
  course.finish->addComponent<engine::MinimapMarker>()->color = Color::green();
  // An arch standing across the road and a ring on it, seen from the start of the course.
  hideBox(course.finish);
  const Color green{0.2f, 1, 0.35f, 0.85f};
  markerRing(s, course.finish, {0, 10, -0.75f}, {90, 0, 0}, {4, 1, 4}, green);
  markerRing(s, course.finish, {0, 0.05f, 0}, {0, 0, 0}, {3, 1, 3}, green);
  for (float x : {-14.0f, 14.0f}) markerRing(s, course.finish, {x, 0, 0}, {0, 0, 0}, {0.3f, 30, 0.3f}, green);
  for (int i = 0; i < 3; ++i) {
    GameObject* p = node(s, "Passenger" + std::to_string(i + 1), nullptr, {-18.0f - 3.0f * i, 94.4f, -80});
    p->setTag("Civillian");
    p->addComponent<engine::MeshRenderer>(engine::Primitive::Capsule, Vec3(0.8f, 1.8f, 0.8f),
                                          Color{0.9f, 0.3f, 0.3f, 1});
    // A person in place of the capsule, standing on the ground the capsule's middle is above.
    if (GameObject* figure = engine::attachModel(*p, "figure")) {
      figure->transform().setLocalPosition({0, -0.9f, 0});
      looks::hidePrimitives(*p);
      looks::recolour(*p, "figure", "Shirt", kPassengerShirts[i]);
    }
    auto* capsule = p->addComponent<engine::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->isTrigger = true;
    capsule->setEnabled(false);  // switched on when the vehicle stops for them
    auto* anim = p->addComponent<engine::Animator>();
    anim->controller = passengerController();
    anim->applyRootMotion = true;
    p->addComponent<game::CivillianLoading>();
    course.passengers.push_back(p);
  }
  course.waypoints = node(s, "Waypoints Container", nullptr, {0, 94, 0});
  // Enough waypoints for the longest race; a level lays its own course over them (the spawner).
  for (int i = 1; i <= 24; ++i) node(s, "Waypoint" + std::to_string(i), course.waypoints, {0, 0, 50.0f * i});
  // Gates across the course, one at each of its waypoints, wide enough for a road and its
  // pavements but not the next street.
  for (int i = 1; i <= 24; ++i) {
    GameObject* cp = solidBox(s, "RankPoint" + std::to_string(i), "RankCounter", {0, 110, 100.0f * i},
                              {36, 40, 2}, Color{0, 0, 0, 0}, true);
    cp->getComponent<engine::MeshRenderer>()->setEnabled(false);
    // What a driver sees of it: a ring on the road and a post either side, so a race's course
    // can be followed from gate to gate.
    const Color blue{0.2f, 0.7f, 1, 0.85f};
    markerRing(s, cp, {0, -15.9f, 0}, {0, 0, 0}, {1.2f, 1, 1.2f}, blue);
    for (float x : {-8.0f, 8.0f}) markerRing(s, cp, {x, -16, 0}, {0, 0, 0}, {0.25f, 12, 0.25f}, blue);
  }
  return course;
}

}  // namespace content::gameplay
