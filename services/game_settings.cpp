/*
 * Registers the fallback values that the feed, ad and share code reads back by key through
 * engine::Settings::get, such as feedUrl in JSON_D and storeHost in LocalInterstitialCall.
 * Components call ensure() at the start of their awake, before their first read, and it hands
 * registerDefaults the running engine's content folder.
 */
#include "services/game_settings.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/settings.hpp"
#include "engine/net/web_request.hpp"

namespace game {

void GameSettings::registerDefaults(const std::filesystem::path& contentDir) {
  using engine::Settings;
  // Both strings go into several settings. shareLink and adRateUsUrl are joined from these locals,
  // so overriding storeHost or packageName does not change them; each has its own key.
  const std::string store = "https://play.google.com";
  const std::string package = "com.metromorph.game";
  Settings::setDefault("productName", "Metro Morph");
  Settings::setDefault("packageName", package);
  Settings::setDefault("storeHost", store);
  Settings::setDefault("developerName", "Metro Morph Games");
  // More-games feed: the main and exit documents.
  Settings::setDefault("feedUrl", engine::fileUrl(contentDir / "feed" / "main.json"));
  Settings::setDefault("feedExitUrl", engine::fileUrl(contentDir / "feed" / "exit.json"));
  // Cross-promotion server root and account folder; the demo copy ships with the content.
  Settings::setDefault("promoServer", engine::fileUrl(contentDir / "feed" / "promo"));
  Settings::setDefault("promoAccount", "metromorph");
  Settings::setDefault("privacyUrl", "https://metromorph.example/privacy");
  Settings::setDefault("shareDialogUrl", "https://www.facebook.com/dialog/feed");
  Settings::setDefault("shareRedirectUrl", "https://www.facebook.com");
  Settings::setDefault("shareAppId", "0");
  Settings::setDefault("shareLink", store + "/store/apps/details?id=" + package);
  // The mediation service's own configuration.
  Settings::setDefault("adRateUsUrl", store + "/store/apps/details?id=" + package);
  Settings::setDefault("adSupportEmail", "support@metromorph.example");
}

void GameSettings::ensure() {
  // The feed addresses need a content folder, so without an engine nothing is registered.
  if (engine::Engine::exists()) registerDefaults(engine::Engine::current().contentDir());
}

}  // namespace game
