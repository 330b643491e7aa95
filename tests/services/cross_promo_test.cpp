#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/platform/application.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "services/custom_cross_promo.hpp"
#include "tests/services/services_fixture.hpp"

using game::OrvikCrossPromoSystem::CustomCrossPromo;

namespace {

struct CrossPromoTest : test::ServicesFixture {
  const std::string base = "/root/acct/CrossPromotion/Android";
  void SetUp() override {
    ServicesFixture::SetUp();
    engine::Settings::set("promoServer", server.url("/root"));
    engine::Settings::set("promoAccount", "acct");
    engine::Settings::set("storeHost", "https://store.example");
    server.serve(base + "/Settings/crossPromo.txt", "p.one\r\n\r\np.two\nbad&id=1\nown.game\np.three\n");
    int size = 2;
    for (const char* p : {"p.one", "p.two", "p.three", "own.game"})
      server.serve(base + "/icons/" + p + ".png", png(size++, 3, engine::Color::red()), "image/png");
    server.serve("/root/ads_mgmt/controllers/set_ads_stats.php", "ok");
  }
  CustomCrossPromo* tile(const char* name = "Tile") {
    engine::Engine::Construction wiring(world.engine());
    auto* g = engine::GameObject::create(name);
    g->addComponent<engine::Image>()->color = engine::Color::black();
    auto* button = g->addComponent<engine::Button>();
    engine::GameObject* caption = engine::GameObject::create("Caption");
    caption->transform().setParent(&g->transform());
    auto* promo = g->addComponent<CustomCrossPromo>();
    promo->placeholder = caption;
    promo->ApplicationPackage = "own.game";
    button->onClick.addCall(promo, "onClick");
    return promo;
  }
  std::vector<std::string> stats(const char* kind) {
    std::vector<std::string> out;
    for (const auto& t : server.targets())
      if (t.find("set_ads_stats.php") != std::string::npos && t.find(kind) != std::string::npos) out.push_back(t);
    return out;
  }
  std::string impression(const std::string& p) {
    return "/root/ads_mgmt/controllers/set_ads_stats.php?package_id=" + p + "&click=0&impression=1";
  }
};

TEST(CrossPromoPackages, SplitOnLineEndsAndRefuseWhatIsNoIdentifier) {
  test::TestWorld world;
  EXPECT_EQ(CustomCrossPromo::splitPackages("a.b\r\n\r\nc_d.e\n"), (std::vector<std::string>{"a.b", "c_d.e"}));
  EXPECT_EQ(CustomCrossPromo::splitPackages("x\ry/../z\n?q=1\nok\n"), (std::vector<std::string>{"x", "ok"}));
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "not a package identifier"));
}

// The tile is never blank: its caption until the first icon, which shows as soon as it is in
// (not after the whole list and three seconds more); then the next every 3 seconds.
TEST_F(CrossPromoTest, ShowsTheFirstIconAtOnceThenCyclesReportsEachImpressionOnceAndOpensTheClickedGame) {
  CustomCrossPromo* promo = tile();
  auto* image = promo->getComponent<engine::Image>();
  EXPECT_TRUE(promo->placeholder->activeSelf());
  image->gameObject().getComponent<engine::Button>()->press();  // nothing shown yet: nothing opens
  EXPECT_TRUE(engine::Application::openedURLs().empty());

  ASSERT_TRUE(pump([&] { return promo->currentPromotionIndex == 0; }));
  EXPECT_FALSE(world.log().contains("Promotions3")) << "shown while the other icons still come";
  EXPECT_FALSE(promo->placeholder->activeSelf());
  ASSERT_TRUE(pump([&] { return world.log().contains("Promotions3"); }));
  EXPECT_EQ(server.hits(base + "/icons/own.game.png"), 1);  // fetched, never shown
  ASSERT_EQ(CustomCrossPromo::promotionalSprites->size(), 3u);
  EXPECT_EQ(CustomCrossPromo::packages.size(), 4u);
  EXPECT_EQ(CustomCrossPromo::promotionalSprites->at(0)._sprite->pivot, engine::Vec2(0.5f, 0.5f));

  std::vector<int> shown{promo->currentPromotionIndex};
  for (int step = 0; step < 3; ++step) {
    world.step(170);  // 2.83 s: not yet
    EXPECT_EQ(promo->currentPromotionIndex, shown.back());
    world.step(10);
    shown.push_back(promo->currentPromotionIndex);
    EXPECT_EQ(image->sprite, CustomCrossPromo::promotionalSprites->at(static_cast<size_t>(shown.back()))._sprite);
    EXPECT_EQ(image->color, engine::Color::white());
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
  ASSERT_TRUE(settle());
  auto impressions = stats("impression=1");  // sent one by one, but they may land in any order
  std::sort(impressions.begin(), impressions.end());
  EXPECT_EQ(impressions, (std::vector<std::string>{impression("p.one"), impression("p.three"), impression("p.two")}));

  image->gameObject().getComponent<engine::Button>()->press();
  EXPECT_EQ(engine::Application::openedURLs(),
            std::vector<std::string>{"https://store.example/store/apps/details?id=p.one"});
  EXPECT_TRUE(world.log().contains("Screen logged to the analytics service."));
  ASSERT_TRUE(settle());
  EXPECT_EQ(stats("click=1"), std::vector<std::string>{
                                  "/root/ads_mgmt/controllers/set_ads_stats.php?package_id=p.one&click=1&impression=0"});

  // Back on screen later: no downloads, a fresh impression record.
  const int icons = server.hits(base + "/icons/p.one.png");
  promo->gameObject().setActive(false);
  world.step(400);
  EXPECT_EQ(promo->currentPromotionIndex, 0);  // cycling stopped while away
  promo->gameObject().setActive(true);
  EXPECT_EQ(promo->currentPromotionIndex, 1) << "the next icon at once";
  ASSERT_TRUE(settle());
  EXPECT_EQ(stats("impression=1").size(), 4u);
  EXPECT_EQ(server.hits(base + "/icons/p.one.png"), icons);
}

TEST_F(CrossPromoTest, ASecondTileCyclesAtOnceOnTheSameIconsWithItsOwnIndex) {
  CustomCrossPromo* first = tile("First");
  ASSERT_TRUE(pump([&] { return world.log().contains("Promotions3"); }));
  world.step(181 * 2);
  ASSERT_TRUE(settle());
  const int hits = server.totalHits();
  EXPECT_EQ(first->currentPromotionIndex, 2);
  CustomCrossPromo* second = tile("Second");
  world.step();
  EXPECT_EQ(second->currentPromotionIndex, 0) << "at once";
  EXPECT_FALSE(second->placeholder->activeSelf());
  world.step(181);
  EXPECT_EQ(first->currentPromotionIndex, 0);
  EXPECT_EQ(second->currentPromotionIndex, 1);
  ASSERT_TRUE(settle());
  // Only the second tile's impressions went out (the first had shown p.one already); no list or
  // icon was fetched again.
  EXPECT_EQ(server.totalHits(), hits + 2);  // second's p.one and p.two
}

TEST_F(CrossPromoTest, TilesStartingTogetherShareOneDownload) {
  CustomCrossPromo* first = tile("First");
  CustomCrossPromo* second = tile("Second");
  // The second shows the first icon as it arrives too, not after the whole list.
  ASSERT_TRUE(pump([&] { return second->currentPromotionIndex == 0; }));
  EXPECT_EQ(first->currentPromotionIndex, 0);
  ASSERT_TRUE(pump([&] { return world.log().contains("Promotions3"); }));
  EXPECT_EQ(server.hits(base + "/Settings/crossPromo.txt"), 1);
  EXPECT_EQ(CustomCrossPromo::promotionalSprites->size(), 3u);
}

// The next run shows the last run's icons at once, from the cache folder, under names that are
// hashes of their addresses; a download that succeeds refreshes them; a damaged cached icon is an
// error line and is left out until its download replaces it.
TEST_F(CrossPromoTest, IconsAreCachedForTheNextRunShownAtOnceAndRefreshed) {
  const auto nextRun = [&](CustomCrossPromo*& promo) {
    engine::destroy(&promo->gameObject());
    world.step();
    CustomCrossPromo::promotionalSprites.reset();
    CustomCrossPromo::packages.clear();
    world.log().clear();
    promo = tile();
  };
  const auto cached = [&](const char* package) {
    return *engine::Application::cacheFile(CustomCrossPromo::cacheName(server.url(base + "/icons/" + package + ".png"), ".png"));
  };
  const auto iconWidth = [](const char* package) {
    for (const auto& s : *CustomCrossPromo::promotionalSprites)
      if (s._package == package) return s._sprite->width;
    return 0;
  };

  CustomCrossPromo* promo = tile();
  ASSERT_TRUE(pump([&] { return world.log().contains("Promotions3"); }));
  ASSERT_TRUE(settle());
  std::vector<std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(engine::Application::cachePath()))
    files.push_back(f.path().filename().string());
  EXPECT_EQ(files.size(), 4u) << "the list and the three icons shown";
  for (const std::string& f : files) EXPECT_EQ(f.find("p."), std::string::npos) << f << " names its address";
  EXPECT_TRUE(std::filesystem::exists(cached("p.two")));

  // Next run: the cached icons before the server answers, the caption gone at once.
  server.serve(base + "/icons/p.one.png", png(9, 3, engine::Color::blue()), "image/png");
  nextRun(promo);
  EXPECT_EQ(promo->currentPromotionIndex, 0);
  EXPECT_FALSE(promo->placeholder->activeSelf());
  EXPECT_EQ(CustomCrossPromo::promotionalSprites->size(), 3u);
  EXPECT_EQ(iconWidth("p.one"), 2) << "the cached icon";
  ASSERT_TRUE(pump([&] { return world.log().contains("Promotions3"); }));
  EXPECT_EQ(CustomCrossPromo::promotionalSprites->size(), 3u) << "refreshed in place, not added";
  EXPECT_EQ(iconWidth("p.one"), 9) << "the downloaded icon";
  ASSERT_TRUE(settle());

  // A damaged cached icon, and a server that is down: the others still show.
  ASSERT_TRUE(engine::Application::writeFile(cached("p.two"), {'n', 'o', 'p', 'e'}));
  server.remove(base + "/Settings/crossPromo.txt");
  nextRun(promo);
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "is not a picture"));
  EXPECT_EQ(CustomCrossPromo::promotionalSprites->size(), 2u);
  EXPECT_EQ(iconWidth("p.one"), 9) << "the refreshed icon was cached";
  EXPECT_EQ(promo->currentPromotionIndex, 0);
  ASSERT_TRUE(pump([&] { return world.log().contains("Error .. HTTP 404"); }));
  world.step(181);
  EXPECT_EQ(promo->currentPromotionIndex, 1) << "cycling on the cached icons";
}

TEST_F(CrossPromoTest, UnreachableListLeavesTheTileAlone) {
  server.remove(base + "/Settings/crossPromo.txt");
  CustomCrossPromo* promo = tile();
  ASSERT_TRUE(pump([&] { return world.log().contains("Error .. HTTP 404"); }));
  world.step(60 * 10);
  EXPECT_EQ(promo->currentPromotionIndex, -1);
  EXPECT_FALSE(promo->getComponent<engine::Image>()->sprite);
  EXPECT_TRUE(promo->placeholder->activeSelf()) << "the caption, not a blank tile";
  EXPECT_FALSE(world.log().contains("Error in verifyTextures"));
}

}  // namespace
