// The rivals of the "Gameplay" scene: cars driven along the course once the count-down ends. The
// level's record says how many race, so all start inactive.
#include <string>

#include "content/gameplay_parts.hpp"
#include "content/scene_objects.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "level/enemy_ai_ranking.hpp"

namespace content::gameplay {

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
    node(s, "Body", r, {0, 0.6f, 0})
        ->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(2, 0.8f, 4.2f),
                                             Color{0.5f, 0.1f, 0.6f, 1});
    auto* ctl = r->addComponent<engine::CarController>();
    ctl->maxSpeed = 70;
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
