#pragma once
// Mission buttons of the single-scene layout and the component that opens them by the stored
// current-mission count.
#include <vector>

#include "engine/core/engine.hpp"

namespace game {

class missionInfo : public engine::Component {
 public:
  int missionNum = 1;
  void missionStart();
  const engine::Operations& operations() const override;
};

class missionInitializer : public engine::Component {
 public:
  std::vector<engine::Ref<missionInfo>> missions;
  int currentMission = 0;
  void update() override;
};

}  // namespace game
