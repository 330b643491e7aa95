/*
 * Start finds the lamps by name and stores each with its built colour, update runs a clock that
 * wraps at period, and show paints both groups from redLit_. Painting happens once in start and
 * then only when the lit side changes.
 */
#include "world/police_lights.hpp"

#include <cmath>

namespace game {

namespace {
void collect(engine::Transform& t, const char* name, std::vector<engine::MeshRenderer*>& out) {
  for (engine::Transform* c : t.children()) {
    if (c->gameObject().name() == name)
      if (auto* r = c->gameObject().getComponent<engine::MeshRenderer>()) out.push_back(r);
    // The search goes on below a match too, so nested pieces of the same name are also found.
    collect(*c, name, out);
  }
}
}  // namespace

void PoliceLights::start() {
  for (auto [name, lamps] : {std::pair{kRed, &red_}, std::pair{kBlue, &blue_}}) {
    std::vector<engine::MeshRenderer*> found;
    collect(transform(), name, found);
    // The colour has to be stored before the first show, which overwrites it on the dark lamps.
    for (engine::MeshRenderer* r : found) lamps->push_back({r, r->color});
    if (found.empty()) engine::logError(this->name(), ": no \"", name, "\" lamp under the car; its light bar stays dark");
  }
  show();
}

void PoliceLights::update() {
  // With a period of 0.8, a clock at 0.75 plus a frame of 0.1 wraps to 0.05, which is below 0.4
  // and so red again.
  clock_ = std::fmod(clock_ + engine::Time::deltaTime(), period);
  const bool red = clock_ < period / 2;
  if (red == redLit_) return;
  redLit_ = red;
  show();
}

void PoliceLights::show() {
  for (auto [lamps, lit] : {std::pair{&red_, redLit_}, std::pair{&blue_, !redLit_}})
    for (const Lamp& l : *lamps) {
      if (!l.renderer) continue;
      // Lit: glowing in its colour; dark: a dim lens that takes no light of its own.
      l.renderer->emission = lit ? engine::Color{l.colour.r * 1.5f, l.colour.g * 1.5f, l.colour.b * 1.5f, 1}
                                 : engine::Color{0, 0, 0, 1};
      // Both states are worked out from the stored colour; dimming the current one would darken it
      // further at every change.
      l.renderer->color = lit ? l.colour : engine::Color{l.colour.r * 0.3f, l.colour.g * 0.3f, l.colour.b * 0.3f, 1};
    }
}

}  // namespace game
