/*
 * A routine begun in start calls check at intervals. Check measures how far each registered object
 * is from the camera, flips the sleep flag of those that crossed a threshold and has setAwake
 * switch their movers, animator and agent to match. The flags in life_ are also what the two
 * queries read.
 */
#include "world/life_sleep.hpp"

#include <algorithm>

#include "engine/animation/animator.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/navigation/navigation.hpp"
#include "world/cars_movement.hpp"
#include "world/heli_random_patrol.hpp"
#include "world/nav_mesh_movement.hpp"
#include "world/random_waypoints.hpp"

namespace game {

namespace {

void setAwake(engine::GameObject& g, bool awake) {
  // The agent last: the movers look at it when they wake.
  for (engine::Component* c : {static_cast<engine::Component*>(g.getComponent<CarsMovement>()),
                               static_cast<engine::Component*>(g.getComponent<RandomWaypoints>()),
                               static_cast<engine::Component*>(g.getComponent<NavMeshMovement>()),
                               static_cast<engine::Component*>(g.getComponent<heliRandomPatrol>()),
                               static_cast<engine::Component*>(g.getComponent<engine::Animator>()),
                               static_cast<engine::Component*>(g.getComponent<engine::NavMeshAgent>())})
    if (c && c->enabled() != awake) c->setEnabled(awake);
}

}  // namespace

// An object that was never added counts as awake.
bool LifeSleep::asleep(const engine::GameObject& life) const {
  for (const Life& l : life_)
    if (l.object.get() == &life) return l.asleep;
  return false;
}

int LifeSleep::asleepCount() const {
  return static_cast<int>(std::count_if(life_.begin(), life_.end(), [](const Life& l) { return l.asleep; }));
}

void LifeSleep::start() {
  // The lambda takes the component as a parameter instead of capturing it: a coroutine keeps its
  // parameters, but captures would be lost with the temporary lambda after the first wait.
  startRoutine([](LifeSleep* self) -> engine::Routine {
    for (;;) {
      self->check();
      co_await engine::seconds(self->checkInterval);
    }
  }(this));
}

void LifeSleep::check() {
  const engine::Camera* camera = engine::Camera::viewing();
  if (!camera) camera = engine::Camera::main();
  if (!camera) return;  // nobody looks: leave everyone as they are
  const engine::Vec3 eye = camera->transform().position();
  // Removed objects must be dropped first, since the loop below uses each object without a test.
  std::erase_if(life_, [](const Life& l) { return !l.object; });
  for (Life& l : life_) {
    const float d = engine::distance(eye, l.object->transform().position());
    // With the defaults, an awake object falls asleep beyond 170 + 20 = 190 and a sleeping one
    // wakes at 170 or nearer. At 180 both stay as they are.
    if (l.asleep ? d > wakeDistance : d <= wakeDistance + margin) continue;
    l.asleep = !l.asleep;
    setAwake(*l.object, !l.asleep);
  }
}

}  // namespace game
