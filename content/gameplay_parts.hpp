#pragma once
// The parts the "Gameplay" scene is built from, in the order the scene builds them: the city,
// the course through it, the staging cameras, the player vehicles, the rivals and the HUD. Each
// part returns what the level's setup wires together at the end.
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/graphics/camera.hpp"

namespace game {
class FlyingBusScript;
class RaceHandler;
class hudscript;
}  // namespace game

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace content::gameplay {

// Ground, road, buildings, the premises volume and the water around it.
void buildCity(engine::Scene& s);

struct Course {
  engine::GameObject* pickup;
  engine::GameObject* finish;
  std::vector<engine::GameObject*> passengers;
  engine::GameObject* waypoints;
};
// The pickup and finish markers, the waiting passengers, the waypoints and the rank points.
Course buildCourse(engine::Scene& s);

struct StagingCameras {
  engine::Camera* missionDetails;
  engine::Camera* pickup;
  engine::Camera* finishLine;
};
// The cameras of the opening, the pickups and the finish, and the car camera rig.
StagingCameras buildStagingCameras(engine::Scene& s);

struct Vehicle {
  engine::GameObject* root;
  game::FlyingBusScript* flight;
  game::RaceHandler* race;
};
// One vehicle per paint of the player's garage, each with its flying controls; all inactive.
std::vector<Vehicle> buildPlayerVehicles(engine::Scene& s);

// The rival cars, driven along the waypoints once the count-down ends; all inactive.
std::vector<engine::GameObject*> buildRivals(engine::Scene& s, engine::GameObject* waypoints);

struct Hud {
  game::hudscript* hud;
  engine::Image* health;
  engine::Text* instructions;
};
// The HUD canvas with its screens and sounds, then the driving controls' canvas.
Hud buildHud(engine::Scene& s);

}  // namespace content::gameplay
