#include "services/custom_cross_promo.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/net/web_request.hpp"
#include "engine/platform/application.hpp"
#include "engine/ui/image.hpp"
#include "services/feed_pictures.hpp"
#include "services/game_settings.hpp"
#include "services/mediata_orvik_utills.hpp"

namespace game::OrvikCrossPromoSystem {

namespace {
std::string serverRoot() {
  std::string root = engine::Settings::get("promoServer");
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root;
}
}  // namespace

void CustomCrossPromo::awake() { GameSettings::ensure(); }

void CustomCrossPromo::onEnable() { startRoutine(startUp()); }

void CustomCrossPromo::onDisable() { cancelInvoke("verifyTextures"); }

std::string CustomCrossPromo::baseUrl() const {
  return serverRoot() + "/" + engine::Settings::get("promoAccount") + (is3DGame ? "/CrossPromotion/" : "/CrossPromotion/2D/");
}

bool CustomCrossPromo::isPackageId(const std::string& text) {
  return !text.empty() && text.size() <= 255 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '.';
  });
}

std::vector<std::string> CustomCrossPromo::splitPackages(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!piece.empty()) {
      // The list comes from a server: only plain identifiers go into addresses.
      if (isPackageId(piece)) out.push_back(piece);
      else engine::logError("Cross promotion: not a package identifier, skipped: ", piece.substr(0, 80));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

std::string CustomCrossPromo::statsUrl(const std::string& package, bool click) {
  return serverRoot() + "/ads_mgmt/controllers/set_ads_stats.php?package_id=" + engine::urlEncode(package) +
         (click ? "&click=1&impression=0" : "&click=0&impression=1");
}

engine::Routine CustomCrossPromo::startUp() {
  engine::log("CustomCrossPromoStarted..");
  platform = "Android";
  if (!promotionalSprites) promotionalSprites.emplace();
  packageCheck.clear();
  if (downloading_) co_await engine::waitWhile([] { return downloading_; });
  if (!promotionalSprites->empty()) {
    startCycling();
    co_return;
  }
  // Cleared however this routine ends, also when the tile goes away mid-download.
  struct Downloading {
    Downloading() { downloading_ = true; }
    ~Downloading() { downloading_ = false; }
  } downloading;
  auto request = engine::WebRequest::get(baseUrl() + platform + "/Settings/crossPromo.txt");
  co_await request;
  if (!request->error().empty()) {
    logRequestFailure("Error .. ", *request);
    co_return;
  }
  packages = splitPackages(request->text());
  if (!packages.empty()) co_await startRoutine(fetchIcons());
}

engine::Routine CustomCrossPromo::fetchIcons() {
  const std::vector<std::string> list = packages;
  for (const std::string& p : list) {
    url = baseUrl() + platform + "/icons/" + p + ".png";
    auto texture = std::make_shared<engine::Texture>(4, 4, engine::Color::white(), false);
    auto request = engine::WebRequest::get(url);
    co_await request;
    if (!request->error().empty()) {
      logRequestFailure("Error .. ", *request);
      continue;
    }
    std::string error;
    if (!texture->loadImage(request->data(), &error)) {
      // A broken icon would show as a blank square: leave it out.
      engine::logError("Cross promotion icon ", url, " is not a picture: ", error);
      continue;
    }
    if (p == ApplicationPackage) continue;
    promotionalSprites->emplace_back(texture, p);
    // The first icon shows as it arrives, not after the whole list (a slow server left the tile
    // blank for seconds).
    if (currentPromotionIndex < 0) verifyTextures();
  }
  engine::log("Promotions", promotionalSprites->size());
  if (!promotionalSprites->empty()) invokeRepeating("verifyTextures", 3, 3);
}

void CustomCrossPromo::startCycling() {
  verifyTextures();
  invokeRepeating("verifyTextures", 3, 3);
}

void CustomCrossPromo::verifyTextures() {
  try {
    if (!promotionalSprites) throw std::runtime_error("no promotion icons");
    const int n = static_cast<int>(promotionalSprites->size());
    if (currentPromotionIndex < n - 1) ++currentPromotionIndex;
    else currentPromotionIndex = 0;
    const CustomSprite& shown = promotionalSprites->at(static_cast<size_t>(currentPromotionIndex));
    auto* image = getComponent<engine::Image>();
    if (!image) throw std::runtime_error("the tile has no image");
    image->color = engine::Color{1, 1, 1, 1};
    image->sprite = shown._sprite;
    setShown(placeholder, false);
    startRoutine(reportImpression(shown._package));
  } catch (const std::exception& e) {
    engine::log("Error in verifyTextures:", e.what());
  }
}

engine::Routine CustomCrossPromo::reportImpression(std::string package) {
  if (std::find(packageCheck.begin(), packageCheck.end(), package) != packageCheck.end()) co_return;
  auto request = engine::WebRequest::get(statsUrl(package, false));
  packageCheck.push_back(package);
  co_await request;  // the answer changes nothing
}

engine::Routine CustomCrossPromo::reportClick(std::string package) {
  auto request = engine::WebRequest::get(statsUrl(package, true));
  co_await request;
}

void CustomCrossPromo::onClick() {
  try {
    if (!promotionalSprites || currentPromotionIndex < 0 ||
        currentPromotionIndex >= static_cast<int>(promotionalSprites->size()))
      throw std::out_of_range("no promotion shown yet");
    const std::string package = (*promotionalSprites)[static_cast<size_t>(currentPromotionIndex)]._package;
    startRoutine(reportClick(package));
    engine::Application::openURL(engine::Settings::get("storeHost") + "/store/apps/details?id=" +
                                 engine::urlEncode(package));
    MediataOrvikUtills::logScreen("CustomCrossPromotionClicked");
  } catch (const std::exception& e) {
    engine::log("Error in onClick:", e.what());
  }
}

const engine::Operations& CustomCrossPromo::operations() const {
  static const engine::Operations t = engine::Operations(Component::operations())
                                          .add("onClick", &CustomCrossPromo::onClick)
                                          .add("verifyTextures", &CustomCrossPromo::verifyTextures)
                                          .add("log", &CustomCrossPromo::log);
  return t;
}

}  // namespace game::OrvikCrossPromoSystem
