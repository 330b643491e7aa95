#pragma once
// The local interstitial (from the main feed document) and the exit screen (from the exit
// document), built from the feed's pictures.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "services/feed_pictures.hpp"
#include "engine/core/process_statics.hpp"

namespace game {

class JSON_Interstitials : public engine::Component {
 public:
  std::string url;      // empty: the "feedUrl" setting
  std::string urlExit;  // empty: the "feedExitUrl" setting
  engine::Ref<engine::GameObject> parentInterstitial;
  engine::Template interstitialButtonTemplate;  // a Button with an Image and a child Text label
  std::vector<engine::Ref<engine::Button>> ExitPanelBtns;
  std::vector<parseAds> someAdsClass;
  int count = 0;
  engine::Ref<engine::Scrollbar> horizontalScrollbar2;

  inline static bool initializedInterstitials = false;
  inline static bool exitInterstitialinitialized = false;
  inline static std::string JsonContent;
  inline static std::string JsonContent2;
  static inline const auto statics_ = engine::ProcessStatics::keep(initializedInterstitials, exitInterstitialinitialized, JsonContent,
                                                                   JsonContent2);

  void awake() override;
  void update() override;
  void action(std::string link);
  void onCross() {}

  const engine::Operations& operations() const override;

 private:
  using Builder = engine::Routine (JSON_Interstitials::*)(std::string text, bool again);
  // Fetches a feed document once a run (its text kept in content), then builds from it.
  engine::Routine document(std::string address, bool done, std::string& content, Builder build);
  engine::Routine buildInterstitials(std::string text, bool again);
  engine::Routine fillExitButtons(std::string text, bool again);
};

}  // namespace game
