/*
 * Fills an image tile with icons from a server and moves on to the next one every 3 seconds.
 * Enabling a tile runs startUp, which shows cached icons first, then downloads the package list
 * and has fetchIcons refresh the pictures. The icon list is static, so one tile's download serves
 * the others, while the index into it and the packages already reported belong to each tile.
 * verifyTextures advances the index and reports an impression; onClick uses the same index to
 * report and open the game shown.
 */
#include "services/custom_cross_promo.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "engine/net/web_request.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/user_folders.hpp"
#include "engine/ui/image.hpp"
#include "services/feed_pictures.hpp"
#include "services/game_settings.hpp"
#include "services/mediata_orvik_utills.hpp"

namespace game::OrvikCrossPromoSystem {

namespace {
// Trailing slashes are dropped because the callers add their own "/" after the root.
std::string serverRoot() {
  std::string root = engine::Settings::get("promoServer");
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root;
}

// base must end in "/", as baseUrl() returns it, since platform is appended directly. The download
// and the cache lookup both build the address here, so they arrive at the same cache name.
std::string listUrl(const std::string& base, const std::string& platform) {
  return base + platform + "/Settings/crossPromo.txt";
}
std::string iconUrl(const std::string& base, const std::string& platform, const std::string& package) {
  return base + platform + "/icons/" + package + ".png";
}

// What a download brought, kept for the next run (a failed write only costs that run a wait).
void keepInCache(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string error;
  const auto path = engine::Application::cacheFile(name, &error);
  if (!path || !engine::makeUserFolder(engine::Application::cachePath(), &error) ||
      !engine::Application::writeFile(*path, bytes, &error))
    engine::logError("Cross promotion: not cached: ", error);
}
// A file that does not exist gives an empty result silently, as on a first run; one that cannot be
// read gives the same result with an error line.
std::optional<std::vector<uint8_t>> fromCache(const std::string& name) {
  const auto path = engine::Application::cacheFile(name);
  if (!path || !std::filesystem::exists(*path)) return std::nullopt;
  std::string error;
  auto bytes = engine::Application::readFile(*path, &error);
  if (!bytes) engine::logError("Cross promotion: cached ", path->string(), " unreadable: ", error);
  return bytes;
}
}  // namespace

std::string CustomCrossPromo::cacheName(const std::string& url, const char* extension) {
  char hex[17];
  // A 64-bit hash prints as sixteen hex digits, which with the terminating zero fill hex exactly.
  // With ".png" the name is 26 characters, however long the address is.
  std::snprintf(hex, sizeof hex, "%016zx", std::hash<std::string>{}(url));
  return std::string("promo-") + hex + extension;
}

// Needs platform set and promotionalSprites created first, as startUp does: the addresses behind
// the cache names contain the platform, and keepIcon writes into the list.
void CustomCrossPromo::loadCachedIcons() {
  const auto list = fromCache(cacheName(listUrl(baseUrl(), platform), ".txt"));
  if (!list) return;
  packages = splitPackages(std::string(list->begin(), list->end()));
  for (const std::string& p : packages) {
    // The package named in ApplicationPackage is left out here and in fetchIcons, so this tile
    // does not add it to the shared list.
    if (p == ApplicationPackage) continue;
    const std::string name = cacheName(iconUrl(baseUrl(), platform, p), ".png");
    const auto bytes = fromCache(name);
    if (!bytes) continue;
    auto texture = std::make_shared<engine::Texture>(4, 4, engine::Color::white(), false);
    std::string error;
    if (!texture->loadImage(*bytes, &error)) {
      engine::logError("Cross promotion: cached icon ", name, " is not a picture, skipped: ", error);
      continue;
    }
    keepIcon(texture, p);
  }
}

void CustomCrossPromo::keepIcon(const engine::TexturePtr& texture, const std::string& p) {
  auto& icons = *promotionalSprites;
  const auto same = std::find_if(icons.begin(), icons.end(), [&](const CustomSprite& s) { return s._package == p; });
  // A refreshed icon takes the slot of the old one, so the order stays and the indexes held by
  // other tiles still point at the same packages.
  if (same != icons.end()) *same = CustomSprite(texture, p);
  else icons.emplace_back(texture, p);
}

void CustomCrossPromo::awake() { GameSettings::ensure(); }

void CustomCrossPromo::onEnable() { startRoutine(startUp()); }

// The name must match the one given to invokeRepeating. Enabling the tile again runs startUp,
// which cycles without a new download if the shared list has icons.
void CustomCrossPromo::onDisable() { cancelInvoke("verifyTextures"); }

std::string CustomCrossPromo::baseUrl() const {
  return serverRoot() + "/" + engine::Settings::get("promoAccount") + (is3DGame ? "/CrossPromotion/" : "/CrossPromotion/2D/");
}

bool CustomCrossPromo::isPackageId(const std::string& text) {
  // The unsigned char parameter matters: isalnum is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  return !text.empty() && text.size() <= 255 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '.';
  });
}

std::vector<std::string> CustomCrossPromo::splitPackages(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // "a.b\r\nc.d" gives "a.b", an empty piece between CR and LF, then "c.d". After a trailing line
  // break start equals the size, which substr accepts, returning an empty piece.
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
  // One of the two flags is 1 and the other 0, so a request reports either a click or an
  // impression.
  return serverRoot() + "/ads_mgmt/controllers/set_ads_stats.php?package_id=" + engine::urlEncode(package) +
         (click ? "&click=1&impression=0" : "&click=0&impression=1");
}

engine::Routine CustomCrossPromo::startUp() {
  engine::log("CustomCrossPromoStarted..");
  platform = "Android";
  if (!promotionalSprites) promotionalSprites.emplace();
  // Forgetting the reported packages lets each be reported once more every time the tile is
  // enabled.
  packageCheck.clear();
  // Another tile is downloading: its cached icons are already in, or wait for the new ones.
  if (downloading_) co_await engine::waitWhile([] { return downloading_ && promotionalSprites->empty(); });
  // Icons from another tile or an earlier enabling are enough. If the other tile's download ended
  // without an icon, the list is still empty and this tile goes on to try for itself.
  if (!promotionalSprites->empty()) {
    startCycling();
    co_return;
  }
  // Cleared however this routine ends, also when the tile goes away mid-download.
  struct Downloading {
    Downloading() { downloading_ = true; }
    ~Downloading() { downloading_ = false; }
  } downloading;
  // The last run's icons at once; the downloads below refresh them.
  loadCachedIcons();
  // Cycling starts before the request is awaited, so a slow or failing server still leaves cached
  // icons on the tile.
  if (!promotionalSprites->empty()) startCycling();
  const std::string address = listUrl(baseUrl(), platform);
  auto request = engine::WebRequest::get(address);
  co_await request;
  if (!request->error().empty()) {
    logRequestFailure("Error .. ", *request);
    co_return;
  }
  packages = splitPackages(request->text());
  keepInCache(cacheName(address, ".txt"), request->data());
  // Awaiting fetchIcons keeps the guard object alive, so downloading_ stays true until the icons
  // are done and not just the list.
  if (!packages.empty()) co_await startRoutine(fetchIcons());
}

engine::Routine CustomCrossPromo::fetchIcons() {
  // packages is shared and this routine is suspended during downloads; its own copy keeps the loop
  // and the clean-up at the end on one list.
  const std::vector<std::string> list = packages;
  for (const std::string& p : list) {
    url = iconUrl(baseUrl(), platform, p);
    auto texture = std::make_shared<engine::Texture>(4, 4, engine::Color::white(), false);
    auto request = engine::WebRequest::get(url);
    co_await request;
    // A failed download costs this icon only. Its package is still in the list, so a cached icon
    // for it survives the clean-up below.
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
    keepInCache(cacheName(url, ".png"), request->data());
    keepIcon(texture, p);
    // The first icon shows as it arrives, not after the whole list (a slow server left the tile
    // blank for seconds).
    if (currentPromotionIndex < 0) verifyTextures();
  }
  // A game the new list no longer names goes, though the last run cached its icon.
  std::erase_if(*promotionalSprites, [&](const CustomSprite& s) {
    return std::find(list.begin(), list.end(), s._package) == list.end();
  });
  engine::log("Promotions", promotionalSprites->size());
  if (!promotionalSprites->empty()) {
    // Without this a second timer would run beside the first and switch icons twice in each
    // interval.
    cancelInvoke("verifyTextures");  // cycling already on the cached icons
    invokeRepeating("verifyTextures", 3, 3);
  }
}

void CustomCrossPromo::startCycling() {
  verifyTextures();
  invokeRepeating("verifyTextures", 3, 3);
}

void CustomCrossPromo::verifyTextures() {
  try {
    if (!promotionalSprites) throw std::runtime_error("no promotion icons");
    const int n = static_cast<int>(promotionalSprites->size());
    // With three icons the index runs 0, 1, 2, 0. It begins at -1, so the first call shows icon 0,
    // and an index left too high by a shortened list also returns to 0.
    if (currentPromotionIndex < n - 1) ++currentPromotionIndex;
    else currentPromotionIndex = 0;
    // at() throws on an empty list; the handler below logs that, and the placeholder is left as it
    // was.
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

// The package is taken by value because the routine outlives the call: a reference into the icon
// list could dangle once an entry is replaced or erased.
engine::Routine CustomCrossPromo::reportImpression(std::string package) {
  if (std::find(packageCheck.begin(), packageCheck.end(), package) != packageCheck.end()) co_return;
  auto request = engine::WebRequest::get(statsUrl(package, false));
  // Recorded before the wait, so an icon that comes round again during a slow request is not
  // reported twice.
  packageCheck.push_back(package);
  co_await request;  // the answer changes nothing
}

engine::Routine CustomCrossPromo::reportClick(std::string package) {
  auto request = engine::WebRequest::get(statsUrl(package, true));
  co_await request;
}

void CustomCrossPromo::onClick() {
  try {
    // The index is -1 before the first icon and can lie past the end after icons are removed; both
    // cases end in a log line instead of a bad access.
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
