// The course of the "Gameplay" scene: the pickup and finish markers, the waiting passengers, the
// waypoints the rivals drive and the rank points that count the cars ahead.
#include <string>

#include "content/gameplay_parts.hpp"
#include "content/scene_objects.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/physics/collider.hpp"
#include "player/civillian_loading.hpp"

namespace content::gameplay {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace scene_objects;

namespace {
// A passenger's walk: idle until "walking", then forward on root motion.
engine::AnimatorControllerPtr passengerController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->parameter("walking", engine::AnimatorParameterType::Trigger);
  c->state("Idle", 1.0f, true);
  c->state("Walk", 1.0f, true).rootVelocity = Vec3(0, 0, 2.5f);
  c->fromAnyState("Walk").when("walking");
  return c;
}
}  // namespace

Course buildCourse(engine::Scene& s) {
  Course course{};
  course.pickup =
      solidBox(s, "PickupPoint", "pickup", {0, 95, 80}, {8, 4, 3}, Color{1, 0.85f, 0.1f, 0.5f}, true);
  course.pickup->addComponent<engine::MinimapMarker>()->color = Color::yellow();
  // Tall enough to catch a vehicle flying over the finish as well as one driving through it.
  course.finish =
      solidBox(s, "FinishPoint", "Finish", {0, 94, 400}, {60, 200, 3}, Color{0.1f, 1, 0.3f, 0.35f}, true);
  course.finish->addComponent<engine::MinimapMarker>()->color = Color::green();
  for (int i = 0; i < 3; ++i) {
    GameObject* p = node(s, "Passenger" + std::to_string(i + 1), nullptr, {-60.0f - 3.0f * i, 94.4f, -80});
    p->setTag("Civillian");
    p->addComponent<engine::MeshRenderer>(engine::Primitive::Capsule, Vec3(0.8f, 1.8f, 0.8f),
                                          Color{0.9f, 0.3f, 0.3f, 1});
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
  for (int i = 1; i <= 11; ++i) node(s, "Waypoint" + std::to_string(i), course.waypoints, {0, 0, 50.0f * i});
  for (int i = 1; i <= 5; ++i) {
    GameObject* cp = solidBox(s, "RankPoint" + std::to_string(i), "RankCounter", {0, 110, 100.0f * i},
                              {80, 40, 2}, Color{0, 0, 0, 0}, true);
    cp->getComponent<engine::MeshRenderer>()->setEnabled(false);
  }
  return course;
}

}  // namespace content::gameplay
