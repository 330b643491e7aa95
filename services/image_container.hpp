#pragma once
// Keeps the feed's decoded pictures alive across scene loads: one live instance per kind, the
// first one created; later ones remove their own object.
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/image/sprite.hpp"

namespace game {

template <class Self>
class PictureContainer : public engine::Component {
 public:
  std::vector<engine::SpritePtr> images;         // more-games icons
  std::vector<engine::SpritePtr> interstitials;  // interstitial or exit pictures

  inline static engine::Ref<Self> instance;
  inline static bool iconsLoaded = false;
  inline static bool interstitialsLoaded = false;
  inline static bool jsonDownloaded = false;

  void awake() override {
    if (!instance) {
      instance = static_cast<Self*>(this);
      engine::dontDestroyOnLoad(&gameObject());
    } else if (instance.get() != this) {
      engine::destroy(&gameObject());
    }
  }

  static void resetStatics() {
    instance.reset();
    iconsLoaded = interstitialsLoaded = jsonDownloaded = false;
  }
};

// Serves the main document.
class imageContainer : public PictureContainer<imageContainer> {};
// Serves the exit document (only its interstitials are used).
class imageContainerExit : public PictureContainer<imageContainerExit> {};

}  // namespace game
