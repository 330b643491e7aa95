/*
 * Builds a web address for a share dialog from the component's text fields and hands it to the
 * platform to open. awake fills in the id and link, and a press of the button sets the name and
 * caption just before the address is put together.
 */
#include "level/facebook_share_score.hpp"

#include "engine/core/settings.hpp"
#include "engine/platform/application.hpp"
#include "level/game_setup.hpp"
#include "services/game_settings.hpp"
#include "services/mediata_orvik_utills.hpp"

namespace game {

void FacebookShareScore::awake() {
  GameSettings::ensure();
  // Settings fill only fields left empty, so values set in the scene win.
  if (AppID.empty()) AppID = engine::Settings::get("shareAppId");
  if (Link.empty()) Link = engine::Settings::get("shareLink");
}

std::string FacebookShareScore::shareAddress() const {
  // Every value is encoded: a caption or link holding "&", "#" or "?" must not split the query.
  auto enc = [](const std::string& v) { return MediataOrvikUtills::MyEscapeURL(v); };
  const std::string dialog = engine::Settings::get("shareDialogUrl", "https://www.facebook.com/dialog/feed");
  const std::string home = engine::Settings::get("shareRedirectUrl", "https://www.facebook.com/");
  // The dialog address goes in unencoded and must not hold a "?" already, as the query starts
  // here.
  return dialog + "?app_id=" + enc(AppID) + "&link=" + enc(Link) + "&picture=" + enc(Picture) + "&name=" +
         enc(Name) + "&caption=" + enc(Caption) + "&description=" + enc(Description) + "&redirect_uri=" + enc(home);
}

void FacebookShareScore::ShareScoreOnFB() {
  // Name and Caption are overwritten on each press, so their initial texts show up only if
  // shareAddress is called before that.
  Name = engine::Application::productName();
  Caption = "Hurrah! I have completed " + std::to_string(GameSetup::levelNo) + "levels";
  engine::Application::openURL(shareAddress());
}

const engine::Operations& FacebookShareScore::operations() const {
  static const engine::Operations t = engine::Operations(engine::Component::operations())
                                          .add("ShareScoreOnFB", &FacebookShareScore::ShareScoreOnFB);
  return t;
}

}  // namespace game
