#pragma once
// Keeps the feed's decoded pictures alive across scene loads: one live instance per kind, the
// first one created; later ones remove their own object.
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/image/sprite.hpp"
#include "engine/core/process_statics.hpp"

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

 protected:
  // A class template's statics exist once per kind, so each kind registers them (below).
  static engine::ProcessStatics::Group keepStatics() {
    return engine::ProcessStatics::keep(instance, iconsLoaded, interstitialsLoaded, jsonDownloaded);
  }
};

// Serves the main document.
class imageContainer : public PictureContainer<imageContainer> {
  static inline const auto statics_ = keepStatics();
};
// Serves the exit document (only its interstitials are used).
class imageContainerExit : public PictureContainer<imageContainerExit> {
  static inline const auto statics_ = keepStatics();
};

}  // namespace game
