/*
 * Schedules its object's removal once, in awake, with LifeTime as it stands then.
 */
#include "world/dead_time.hpp"

namespace game {

void DeadTime::awake() { engine::destroy(&gameObject(), LifeTime); }

}  // namespace game
