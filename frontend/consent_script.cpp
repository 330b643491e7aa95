/*
 * Asks for ad consent and dresses the dialog for the selected brand. On waking, a stored flag
 * decides: if the question is still open, the dialog shows and ad mediation waits for Yes;
 * otherwise mediation starts at once with the stored answer. The art is applied in both cases, so
 * the dialog is already dressed if ShowConsentDialog opens it later.
 */
#include "frontend/consent_script.hpp"

#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/application.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/image.hpp"
#include "state/game_data.hpp"

namespace game {

using engine::Prefs;

// Several brands share a look: 2, 3 and 6 take the second group and 5 and 7 a partner set each,
// while 1, 4, 8 and up, and values outside the enum fall to the first group.
ConsentScript::Art ConsentScript::artFor(int brandValue) {
  switch (brandValue) {
    case 0: return Art::own;
    case 2:
    case 3:
    case 6: return Art::secondGroup;
    case 5: return Art::firstPartner;
    case 7: return Art::secondPartner;
    default: return Art::firstGroup;
  }
}

// The stored flag reads the other way round: 0, also the default for an absent key, means the
// question is still to be asked.
bool ConsentScript::showConsent() { return Prefs::getInt(keys::showConsent, 0) == 0; }
bool ConsentScript::getuserconsent() { return Prefs::getInt(keys::setConsent, 0) != 0; }

void ConsentScript::awake() {
  const bool ask = showConsent();
  if (dialog) dialog->setActive(ask);
  IntailizeDialog(static_cast<int>(selectedBrand));
  if (!ask) {
    engine::AdMediation::initialize(getuserconsent());
    engine::log("Initailizing Mediata...");
  }
}

void ConsentScript::Yes() {
  if (dialog) dialog->setActive(false);
  Prefs::setInt(keys::showConsent, 1);
  Prefs::setInt(keys::setConsent, 1);
  engine::log("Consent: Yes pressed Consent Given ", Prefs::getInt(keys::setConsent, 0));
  engine::AdMediation::initialize(true);
}

void ConsentScript::openPrivacyPolicy() {
  Prefs::setInt(keys::showConsent, 1);
  const int index = static_cast<int>(selectedBrand);
  if (index < 0 || index >= static_cast<int>(privacyPolicyLink.size())) {
    engine::logError("ConsentScript: no privacy policy address for brand ", index);
    return;
  }
  engine::Application::openURL(privacyPolicyLink[static_cast<size_t>(index)]);
}

void ConsentScript::ShowConsentDialog() {
  if (dialog) dialog->setActive(true);
}

void ConsentScript::IntailizeDialog(int id) {
  // The order must match the Art enumerators, because the enumerator is the index: brand 5 gives
  // firstPartner, which is 3, and so firstPartnerArt.
  const ArtSet* sets[] = {&ownArt, &firstGroupArt, &secondGroupArt, &firstPartnerArt, &secondPartnerArt};
  const ArtSet& art = *sets[static_cast<int>(artFor(id))];
  const std::pair<const engine::Ref<engine::Image>*, const engine::SpritePtr*> parts[] = {
      {&bg, &art.bg}, {&okButton, &art.okButton}, {&privacyButton, &art.privacyButton}};
  for (const auto& [image, sprite] : parts) {
    if (!*image) continue;
    (*image)->sprite = *sprite;
    (*image)->setNativeSize();
  }
}

const engine::Operations& ConsentScript::operations() const {
  static const engine::Operations table = engine::Operations(Component::operations())
                                              .add(Op::Yes, &ConsentScript::Yes)
                                              .add("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
                                              .add("ShowConsentDialog", &ConsentScript::ShowConsentDialog)
                                              .add("IntailizeDialog", &ConsentScript::IntailizeDialog);
  return table;
}

}  // namespace game
