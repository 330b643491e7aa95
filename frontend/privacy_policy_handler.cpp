/*
 * Opens a privacy panel in two steps, button then link, and keeps isPanelActive raised for as long
 * as the panel is open and for two seconds after it closes. closing_ is true only while that
 * delayed lowering is pending, which lets onDisable finish the job if the object goes inactive
 * first. The Enable methods switch single objects and leave both flags alone.
 */
#include "frontend/privacy_policy_handler.hpp"
#include "frontend/menu_support.hpp"

#include "services/mediata_orvik_utills.hpp"

namespace game {

// Only reveals the link; the panel itself waits for PrivacyPolicyLinkHandler.
void PrivacyPolicyHandler::PrivacyPolicyButtonHandler() { setShown(_privacyPolicyLink, true); }

void PrivacyPolicyHandler::PrivacyPolicyLinkHandler() {
  setShown(_privacyPolicyLink, false);
  setShown(_privacyPolicyButton, false);
  MediataOrvikUtills::hideBanner();
  // Raised before the panel appears, so the flag is already up once the panel can be seen.
  isPanelActive = true;
  setShown(_privacyPolicyPanel, true);
}

void PrivacyPolicyHandler::PrivacyPolicyCloseButtonHandler() {
  setShown(_privacyPolicyButton, true);
  MediataOrvikUtills::hideBanner();
  // The delay needs an active object to run on; on an inactive one the flag is lowered
  // immediately.
  if (gameObject().activeInHierarchy()) {
    closing_ = true;
    startRoutine(ClearPanelFlag());
  } else {
    isPanelActive = false;
  }
  // The panel vanishes right away while the flag stays up for the wait, so the two differ on
  // purpose during those two seconds.
  setShown(_privacyPolicyPanel, false);
}

engine::Routine PrivacyPolicyHandler::ClearPanelFlag() {
  co_await engine::seconds(2);
  isPanelActive = false;
  closing_ = false;
}

void PrivacyPolicyHandler::onDisable() {
  // The closing wait dies with the object; without this the flag would stay up for the rest of
  // the run and swallow presses on every later screen.
  if (closing_) isPanelActive = false;
  // Cleared even when no wait was pending. If the panel was still open, isPanelActive is left as
  // it was.
  closing_ = false;
}

void PrivacyPolicyHandler::EnablePrivacyLink(bool status) { setShown(_privacyPolicyLink, status); }
void PrivacyPolicyHandler::EnablePrivacyButton(bool status) { setShown(_privacyPolicyButton, status); }
void PrivacyPolicyHandler::EnablePrivacyPanel(bool status) { setShown(_privacyPolicyPanel, status); }

const engine::Operations& PrivacyPolicyHandler::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations())
          .add("PrivacyPolicyButtonHandler", &PrivacyPolicyHandler::PrivacyPolicyButtonHandler)
          .add("PrivacyPolicyLinkHandler", &PrivacyPolicyHandler::PrivacyPolicyLinkHandler)
          .add("PrivacyPolicyCloseButtonHandler", &PrivacyPolicyHandler::PrivacyPolicyCloseButtonHandler)
          .add("EnablePrivacyLink", &PrivacyPolicyHandler::EnablePrivacyLink)
          .add("EnablePrivacyButton", &PrivacyPolicyHandler::EnablePrivacyButton)
          .add("EnablePrivacyPanel", &PrivacyPolicyHandler::EnablePrivacyPanel);
  return table;
}

}  // namespace game
