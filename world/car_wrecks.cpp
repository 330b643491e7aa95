/*
 * Looks up the two car components independently, spawns the wreck template of each at the car's
 * pose and adds up the results.
 */
#include "world/car_wrecks.hpp"

#include "world/cars_movement.hpp"
#include "world/police_car_destroyer.hpp"

namespace game {

namespace {
int spawn(const engine::Template& wreck, const engine::GameObject& car, const char* component) {
  // An empty template is logged and counts as 0, so the car's other wreck can still spawn.
  if (!wreck) {
    engine::logError(car.name(), ": its ", component, " names no wreck (wreckedPrefab)");
    return 0;
  }
  engine::instantiate(wreck, car.transform().position(), car.transform().rotation());
  return 1;
}
}  // namespace

int spawnCarWrecks(const engine::GameObject& car) {
  int spawned = 0;
  if (auto* traffic = car.getComponent<CarsMovement>()) spawned += spawn(traffic->wreckedPrefab, car, "CarsMovement");
  if (auto* police = car.getComponent<PoliceCarDestroyer>())
    spawned += spawn(police->wreckedPrefab, car, "PoliceCarDestroyer");
  return spawned;
}

}  // namespace game
