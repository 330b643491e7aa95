#pragma once
// The one-time consent dialog, styled for the publishing brand of the build. The mediation
// service starts only once the dialog has been dealt with.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/image/sprite.hpp"

namespace engine {
class Image;
}

namespace game {

// The publishing brands a build can be made for, in their fixed order (0..10).
enum class brand : int {
  orvik = 0,
  publisher1,
  publisher2,
  publisher3,
  publisher4,
  publisher5,
  publisher6,
  publisher7,
  publisher8,
  publisher9,
  publisher10,
};

class ConsentScript : public engine::Component {
 public:
  // One look of the dialog: background, OK button and privacy button.
  struct ArtSet {
    engine::SpritePtr bg, okButton, privacyButton;
  };
  enum class Art { own, firstGroup, secondGroup, firstPartner, secondPartner };

  struct Op {
    static constexpr const char* Yes = "Yes";
  };

  brand selectedBrand = brand::orvik;
  std::vector<std::string> privacyPolicyLink;
  engine::Ref<engine::GameObject> dialog;
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> okButton;
  engine::Ref<engine::Image> privacyButton;
  ArtSet ownArt, firstGroupArt, secondGroupArt, firstPartnerArt, secondPartnerArt;

  // The art set a brand value is dressed in.
  static Art artFor(int brandValue);

  static bool showConsent();
  static bool getuserconsent();

  void awake() override;

  void Yes();
  void openPrivacyPolicy();
  void ShowConsentDialog();
  void IntailizeDialog(int id);

  const engine::Operations& operations() const override;
};

}  // namespace game
