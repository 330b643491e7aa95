// The rivals of the "Gameplay" scene: cars driven along the course once the count-down ends. The
// level's record says how many race, so all start inactive.
#include <string>

#include "content/gameplay_parts.hpp"
#include "content/model_looks.hpp"
#include "content/scene_objects.hpp"
#include "content/vehicles.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "level/enemy_ai_ranking.hpp"

namespace content::gameplay {

namespace {
constexpr engine::Color kRivalPaints[3] = {{0.55f, 0.12f, 0.65f, 1}, {0.1f, 0.62f, 0.3f, 1}, {0.95f, 0.45f, 0.05f, 1}};
}  // namespace

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace scene_objects;

std::vector<GameObject*> buildRivals(engine::Scene& s, GameObject* waypoints) {
  std::vector<GameObject*> rivals;
  for (int i = 0; i < 3; ++i) {
    const float x = i == 1 ? 5.0f : -5.0f;
    GameObject* r = node(s, "RivalCar" + std::to_string(i + 1), nullptr, {x, 94.0f, -8.0f - 7.0f * (i / 2)});
    r->setTag("EnemyCar");
    auto* body = r->addComponent<engine::Rigidbody>();
    body->mass = 1200;
    body->angularDrag = 2;
    body->drag = 0.2f;  // the player's cars' drag: a rival is as quick off the line, no quicker
    auto* shape = r->addComponent<engine::BoxCollider>();
    shape->size = {2.0f, 0.8f, 4.2f};
    shape->center = {0, 0.6f, 0};
    auto* ctl = r->addComponent<engine::CarController>();
    ctl->maxSpeed = 70;
    // Racers in the garage's own bodies, each in a paint no player's car wears, so a rival is
    // told from the player at a glance; a box in that paint if the model does not load.
    const std::string model = kVehicleModels[(i + 1) % kVehicleCount];
    if (dressCar(*r, *ctl, model))
      looks::recolour(*r, model, "Paint", kRivalPaints[i]);
    else
      node(s, "Body", r, {0, 0.6f, 0})
          ->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(2, 0.8f, 4.2f), kRivalPaints[i]);
    auto* ai = r->addComponent<engine::CarAIController>();
    ai->drivingEnabled = false;  // held until "GO!"
    ai->waypointContainer = waypoints;
    ai->loop = false;
    ai->cruiseSpeed = 55 + 5.0f * i;  // the level's record sets the pace
    r->addComponent<game::EnemyAIRanking>();
    r->addComponent<engine::MinimapMarker>()->color = Color::red();
    r->setActive(false);
    rivals.push_back(r);
  }
  return rivals;
}

}  // namespace content::gameplay
