#pragma once
// The built-in player of the on-foot levels: it walks the hero with his stick, punches and kicks,
// grabs the bat and swings it, grabs the rifle, zooms and fires it, walks through the fire to the
// marker; the heavy hero jumps to smash the street and flies over the wall to his marker.
#include "app/autoplay_support.hpp"

namespace app::autoplay {

class HeroLevelDriver : public Driver {
 public:
  void step(game::hudscript& hud) override;

 private:
  int stage_ = 0;     // how far through the level's errands it has got
  int waited_ = 0;    // frames spent on the current errand
};

}  // namespace app::autoplay
