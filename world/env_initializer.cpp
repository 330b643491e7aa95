/*
 * Spawns the Env template once, at this object's position and rotation, or logs an error and
 * spawns nothing when it is empty.
 */
#include "world/env_initializer.hpp"

namespace game {

void EnvInitializer::awake() {
  if (!Env) {
    engine::logError(name(), ": no environment template (Env) wired");
    return;
  }
  engine::instantiate(Env, transform().position(), transform().rotation());
}

}  // namespace game
