#pragma once
// The parts the "Gameplay" scene is built from, in the order the scene builds them: the city,
// the course through it, the staging cameras, the player vehicles, the rivals and the HUD. Each
// part returns what the level's setup wires together at the end.
#include <string>
#include <vector>

#include "content/city_life.hpp"
#include "engine/core/engine.hpp"
#include "engine/graphics/camera.hpp"

namespace game {
class FlyingBusScript;
class RaceHandler;
class hudscript;
}  // namespace game

namespace engine {
class CarController;
class Image;
class Text;
}  // namespace engine

namespace content::gameplay {

// Ground, road, buildings, the streets and their life, the premises volume and the water around it.
void buildCity(engine::Scene& s, const city_life::Population& life = {});
// The city's look over what buildCity made (see city_dressing.cpp).
void dressCity(engine::Scene& s);
// The districts' own props, drawn only (see district_dressing.cpp): the sea port's quay, cranes,
// ships and floodlights; the robot district's blocks in factory halls and workshops, and its
// chimneys, tanks, pipes and fences.
void dressSeaPort(engine::Scene& s);
void dressRobotDistrict(engine::Scene& s);
// The trees and street lamps along the avenue and the ring roads: the template the city's
// environment spawner puts down (drawn only, so it changes neither the nav mesh nor a course).
engine::GameObject* streetFurniture();

// The robot and hero levels' district: its ground top and its centre.
inline constexpr float kDistrictGround = 40.0f;
inline constexpr engine::Vec3 kDistrictCentre{1000, 40, 300};
// The district's ground, avenue, blocks and the wall at its far end.
void buildRobotDistrict(engine::Scene& s);
// The sea and land beyond the districts, out past the fog (see surroundings.cpp).
void buildSurroundings(engine::Scene& s);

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

// Draws a car by a vehicle model, its wheels the ones the controller turns and steers; null (the
// primitives left drawn) when the model does not load.
engine::GameObject* dressCar(engine::GameObject& car, engine::CarController& controller, const std::string& model);

// The rival cars, driven along the waypoints once the count-down ends; all inactive.
std::vector<engine::GameObject*> buildRivals(engine::Scene& s, engine::GameObject* waypoints);

struct Hud {
  game::hudscript* hud;
  engine::Image* health;
  engine::Text* instructions;
};
// The HUD canvas with its screens and sounds, then the driving controls' canvas.
Hud buildHud(engine::Scene& s);

// The minimap's camera over the player, shown in the HUD's "MiniMap" box.
void buildMinimap(engine::Scene& s, const Hud& hud, const std::vector<Vehicle>& vehicles);

struct Heroes {
  engine::GameObject* robot;    // carries RobotTransformation; every form and rig under it
  engine::GameObject* hero;     // the on-foot hero
  engine::GameObject* cameras;  // the cameras that follow them
  std::vector<engine::GameObject*> finishZones;
};
// The robot with its forms and morph rigs, the on-foot hero with his weapons and the level's
// props, their cameras, and their control sets on the HUD; all inactive until a level picks them.
Heroes buildHeroes(engine::Scene& s, const Hud& hud, const std::vector<Vehicle>& vehicles);

}  // namespace content::gameplay
