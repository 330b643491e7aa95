#pragma once
// Cross-promotion tiles: an image button on the menus that cycles through the icons of the
// maker's other games, reports impressions and clicks, and opens the clicked game's store page.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/image/texture.hpp"
#include "engine/core/process_statics.hpp"

namespace game::OrvikCrossPromoSystem {

struct CustomSprite {
  CustomSprite(const engine::TexturePtr& texture, std::string package)
      : _sprite(texture->wholeSprite(engine::Vec2(0.5f, 0.5f))), _package(std::move(package)) {}
  engine::SpritePtr _sprite;
  std::string _package;
};

class CustomCrossPromo : public engine::Component {
 public:
  bool is3DGame = true;
  std::string ApplicationPackage;
  int currentPromotionIndex = -1;
  std::vector<std::string> packageCheck;
  std::string url;
  // Shown until the first icon is (the tile's "MORE GAMES" caption), so the tile is never blank.
  engine::Ref<engine::GameObject> placeholder;

  // Shared by every tile for the whole run.
  inline static std::string platform;
  inline static std::vector<std::string> packages;
  inline static std::optional<std::vector<CustomSprite>> promotionalSprites;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onClick();
  void verifyTextures();
  void log(std::string) {}

  // The promotion base address for this tile (3D or 2D folder).
  std::string baseUrl() const;
  // The cache file name for a downloaded address: a hash of it, never the address itself, so
  // nothing a server sends can name a file.
  static std::string cacheName(const std::string& url, const char* extension);
  // Splits a settings text into package identifiers: on CR and LF, empty pieces dropped, and
  // anything that is not a package identifier refused with an error line.
  static std::vector<std::string> splitPackages(const std::string& text);
  static bool isPackageId(const std::string& text);

  const engine::Operations& operations() const override;

 private:
  engine::Routine startUp();
  engine::Routine fetchIcons();
  // The list and icons the last run downloaded, from the cache folder, so a tile shows an icon
  // before the server answers. A cached file that is no list or picture is logged and skipped.
  void loadCachedIcons();
  // Puts the icon of package p into the shared list (in place of a cached one).
  void keepIcon(const engine::TexturePtr& texture, const std::string& p);
  engine::Routine reportImpression(std::string package);
  engine::Routine reportClick(std::string package);
  static std::string statsUrl(const std::string& package, bool click);
  // The first icon at once, then the next every 3 seconds.
  void startCycling();
  // A tile is fetching the list and icons; others wait for it rather than fetch them twice.
  inline static bool downloading_ = false;
  static inline const auto statics_ = engine::ProcessStatics::keep(platform, packages, promotionalSprites, downloading_);
};

}  // namespace game::OrvikCrossPromoSystem
