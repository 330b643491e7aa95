#pragma once
// The more-games icon row, built from the main feed document.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/slider.hpp"
#include "services/feed_pictures.hpp"
#include "engine/core/process_statics.hpp"

namespace game {

class JSON_D : public engine::Component {
 public:
  std::string url;  // empty: the "feedUrl" setting
  engine::Ref<engine::GameObject> parent;
  engine::Template iconButtonTemplate;  // a Button with an Image and a child Text label
  std::vector<parseJSON> someClass;
  int count = 0;
  bool initialized = false;
  engine::Ref<engine::Scrollbar> horizontalScrollbar;
  engine::Ref<engine::GameObject> ourInterstitialAd;

  inline static std::string JsonContent;
  static inline const auto statics_ = engine::ProcessStatics::keep(JsonContent);

  void awake() override;
  void ShowAdIcons();
  void action(std::string link);
  void OnCross();
  void scroll();

  const engine::Operations& operations() const override;

 private:
  engine::Routine mainDocument();
  engine::Routine buildIcons(std::string text);
};

}  // namespace game
