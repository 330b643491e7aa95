#pragma once
// The main menu's privacy button: the button reveals a link, the link opens the in-game policy
// panel, and closing the panel brings the button back.
#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"

namespace game {

class PrivacyPolicyHandler : public engine::Component {
 public:
  // True while the panel is open and for 2 seconds after it closes, so a press that closed the
  // panel does not also reach what lies beneath it.
  static inline bool isPanelActive = false;
  static inline const auto statics_ = engine::ProcessStatics::keep(isPanelActive);

  engine::Ref<engine::GameObject> _privacyPolicyButton;
  engine::Ref<engine::GameObject> _privacyPolicyLink;
  engine::Ref<engine::GameObject> _privacyPolicyPanel;

  void onDisable() override;

  void PrivacyPolicyButtonHandler();
  void PrivacyPolicyLinkHandler();
  void PrivacyPolicyCloseButtonHandler();
  void EnablePrivacyLink(bool status);
  void EnablePrivacyButton(bool status);
  void EnablePrivacyPanel(bool status);

  const engine::Operations& operations() const override;

 private:
  engine::Routine ClearPanelFlag();
  bool closing_ = false;  // the 2-second wait is running
};

}  // namespace game
