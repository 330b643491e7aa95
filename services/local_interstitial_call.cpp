/*
 * Shows the game's own full-screen canvases on request. awake stores the two child canvases and
 * the exit button in statics, so the static Call methods work without an instance at hand. Each
 * first checks the matching JSON_Interstitials flag, which is up once that canvas has pictures.
 * The exit screen and the more-games screen are one canvas, told apart by whether ExitButton is
 * active.
 */
#include "services/local_interstitial_call.hpp"

#include "engine/net/web_request.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/application.hpp"
#include "services/game_settings.hpp"
#include "services/json_interstitials.hpp"
#include "services/mediata_orvik_utills.hpp"

namespace game {

void LocalInterstitialCall::awake() {
  GameSettings::ensure();
  instance = this;
  engine::Transform& t = transform();
  // Children are taken by position: the first is the interstitial canvas, the second the
  // more-games canvas.
  if (t.childCount() < 2) {
    engine::logError("LocalInterstitialCall on ", name(), ": needs the interstitial and more-games canvases as children");
    return;
  }
  InterstAdCanvas = &t.children()[0]->gameObject();
  MoreAppsCanvas = &t.children()[1]->gameObject();
  engine::Transform* more = t.children()[1];
  engine::Transform* panel = more->childCount() > 0 ? more->children()[0] : nullptr;
  engine::Transform* exit = panel ? panel->find("exit") : nullptr;
  if (panel && !exit) exit = panel->findInDescendants("exit");
  if (!exit) {
    engine::logError("LocalInterstitialCall on ", name(), ": no \"exit\" button in the more-games canvas");
    // Drops the button of an earlier instance; the canvas itself can still be shown, as the
    // callers test ExitButton first.
    ExitButton.reset();
    return;
  }
  ExitButton = &exit->gameObject();
}

void LocalInterstitialCall::CallAd() {
  MediataOrvikUtills::log("Local Intrerstitial has been called ");
  if (JSON_Interstitials::initializedInterstitials && InterstAdCanvas) InterstAdCanvas->setActive(true);
  else MediataOrvikUtills::log("Local Intrerstitial not loadede ");
}

bool LocalInterstitialCall::CallExitAd() {
  // False tells the caller that no exit screen was opened.
  if (!JSON_Interstitials::exitInterstitialinitialized || !MoreAppsCanvas) return false;
  MoreAppsCanvas->setActive(true);
  if (ExitButton) ExitButton->setActive(true);
  return true;
}

bool LocalInterstitialCall::CallMoreApps() {
  if (JSON_Interstitials::exitInterstitialinitialized && MoreAppsCanvas) {
    MoreAppsCanvas->setActive(true);
    // Set on every call, because CallExitAd may have left the button on in this shared canvas.
    if (ExitButton) ExitButton->setActive(false);
    return true;
  }
  // The fallback is the developer's store page, and the result is false even though a page was
  // opened. The name is encoded for the query: "Metro Morph Games" becomes
  // "Metro%20Morph%20Games".
  engine::Application::openURL(engine::Settings::get("storeHost") + "/store/apps/developer?id=" +
                               engine::urlEncode(engine::Settings::get("developerName")) + "&hl=en");
  MediataOrvikUtills::log("Local Intrerstitial not loadede ");
  return false;
}

void LocalInterstitialCall::ApplicationQuit() { engine::Application::quit(); }

// Goes straight to showAd(0), so unlike MediataOrvikUtills::showExitAd it brings up no exit
// dialog.
void LocalInterstitialCall::showExitAd() { MediataOrvikUtills::showAd(0); }

const engine::Operations& LocalInterstitialCall::operations() const {
  static const engine::Operations t = engine::Operations(Component::operations())
                                          .add("ApplicationQuit", &LocalInterstitialCall::ApplicationQuit)
                                          .add("showExitAd", &LocalInterstitialCall::showExitAd);
  return t;
}

void MyAdHandler::onDisable() { engine::AdMediation::hideBanner(); }

}  // namespace game
