#pragma once
// The main menu's first-load bar: fills slowly until both promotion feeds are ready, then fast;
// when full it reveals the ad icon panel. Only the first one in a run shows its panel.
#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"

namespace engine {
class Image;
}

namespace game {

class JSON_D;

class LoadingFirstScene : public engine::Component {
 public:
  // Set by the first LoadingFirstScene of the run; never cleared.
  static inline bool isFirstLoading = false;
  static inline const auto statics_ = engine::ProcessStatics::keep(isFirstLoading);

  engine::Ref<engine::Image> loadingbar;
  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::GameObject> AdIconPanel;
  engine::Ref<JSON_D> json_d;

  static constexpr float fastStep = 0.02f;
  static constexpr float slowStep = 0.0005f;

  void awake() override;
  void start() override;
  void update() override;
};

}  // namespace game
