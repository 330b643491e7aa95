/*
 * Runs the picture feed end to end, mostly against a local HTTP server. JSON_D turns the main
 * document into the icon row, JSON_Interstitials fills the interstitial canvas and the exit
 * buttons, and the pictures land in the containers and the cache folder. A test serves its
 * documents, sets addresses and limits, and only then calls buildMenu, because the built menu
 * starts the downloads. It then pumps until the ready flags or a log line appear and compares
 * buttons, files, log and server hits. The last test does without the server and uses the default
 * settings.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/analytics.hpp"
#include "engine/platform/application.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "services/image_container.hpp"
#include "services/custom_cross_promo.hpp"
#include "services/image_scroller.hpp"
#include "services/json_d.hpp"
#include "services/json_interstitials.hpp"
#include "tests/services/services_fixture.hpp"

using engine::Color;
using game::imageContainer;
using game::imageContainerExit;
using game::JSON_D;
using game::JSON_Interstitials;

namespace {

// The label text and the scale of 2 are there for the feed to undo: in the finished row the text
// must be empty and the scale 1.
engine::GameObject* pictureButton() {
  auto* b = engine::GameObject::create("Picture");
  b->addComponent<engine::Image>();
  b->addComponent<engine::Button>();
  auto* label = engine::GameObject::create("Label");
  label->transform().setParent(&b->transform(), false);
  label->addComponent<engine::Text>()->text = "placeholder";
  b->transform().setLocalScale(engine::Vec3(2, 2, 2));
  return b;
}

// One menu scene as the content builds it: the containers, the icon row with its scroller, the
// interstitial canvas and a two-button exit screen.
struct Menu {
  JSON_D* feed = nullptr;
  JSON_Interstitials* interstitials = nullptr;
  engine::GameObject* row = nullptr;
  engine::GameObject* interstitialCanvas = nullptr;
  std::vector<engine::Button*> exitButtons;
};

// Builds the scene as one wiring block. Fields are assigned after addComponent, so the block has
// to stay open until the last of them is set. The pointers returned belong to this scene; after
// loading another, build a new Menu and read that one. A second call also creates second
// containers, of which only the kept imageContainer may remain.
Menu buildMenu() {
  Menu m;
  engine::Engine::Construction wiring(engine::Engine::current());
  engine::GameObject::create("Pictures")->addComponent<imageContainer>();
  engine::GameObject::create("ExitPictures")->addComponent<imageContainerExit>();
  auto* canvas = engine::GameObject::create("Canvas");
  canvas->addComponent<engine::Canvas>();
  auto child = [&](const char* name) {
    auto* g = engine::GameObject::create(name);
    g->transform().setParent(&canvas->transform(), false);
    return g;
  };
  auto* feedObject = child("MoreGames");
  m.feed = feedObject->addComponent<JSON_D>();
  m.feed->iconButtonTemplate = pictureButton;
  m.row = child("Row");
  auto* scroller = child("Scroller")->addComponent<game::imageScroller>();
  scroller->content = m.row;
  scroller->horizontalScrollbar = child("Bar")->addComponent<engine::Scrollbar>();
  m.interstitialCanvas = child("Interstitial");
  auto* inter = child("Feeds");
  m.interstitials = inter->addComponent<JSON_Interstitials>();
  m.interstitials->parentInterstitial = m.interstitialCanvas;
  m.interstitials->interstitialButtonTemplate = pictureButton;
  // The exit screen has a fixed set of buttons: entry 0 fills Exit0, entry 1 fills Exit1, and a
  // third entry has no place. They start inactive and are switched on when filled.
  for (const char* name : {"Exit0", "Exit1"}) {
    auto* b = child(name);
    b->addComponent<engine::Image>();
    m.exitButtons.push_back(b->addComponent<engine::Button>());
    m.interstitials->ExitPanelBtns.push_back(m.exitButtons.back());
    b->setActive(false);
  }
  return m;
}

// The three pictures differ in size, 8 x 8, 6 x 4 and 10 x 5, so a picture on the wrong button
// shows in its nativeSize. The exit document uses a.png and b.png again under other file names,
// which makes them separate cache files and separate downloads.
struct FeedTest : test::ServicesFixture {
  void SetUp() override {
    ServicesFixture::SetUp();
    server.serve("/img/a.png", png(8, 8, Color::red()), "image/png");
    server.serve("/img/b.png", png(6, 4, Color::green()), "image/png");
    server.serve("/img/c.png", png(10, 5, Color::blue()), "image/png");
    server.serve("/main.json", mainDocument(), "application/json");
    server.serve("/exit.json", R"({"interstitial": [
        {"image": "img/a.png", "filename": "/exit_a.jpg", "link": "https://example.org/exit-a"},
        {"image": "img/b.png", "filename": "/exit_b.jpg", "link": "https://example.org/exit-b"}]})",
                 "application/json");
    engine::Settings::set("feedUrl", server.url("/main.json"));
    engine::Settings::set("feedExitUrl", server.url("/exit.json"));
  }
  // The first image address is absolute and the others relative, so a run with this document needs
  // both forms to work. The key extra is one the feed has to pass over. firstFilename changes the
  // cache name of the first button entry alone.
  std::string mainDocument(const std::string& firstFilename = "/icon_a.jpg") {
    return R"({"buttons": [
        {"image": ")" + server.url("/img/a.png") + R"(", "filename": ")" + firstFilename +
           R"(", "link": "https://example.org/a", "extra": 1},
        {"image": "img/b.png", "filename": "/icon_b.jpg", "link": "https://example.org/b"}],
      "interstitial": [
        {"image": "img/c.png", "filename": "/inter_c.jpg", "link": "https://example.org/c"}]})";
  }
  // initialized belongs to one JSON_D, while the other two flags are static and so shared by all
  // menus of a run. After a second buildMenu they cannot tell which menu raised them.
  bool allReady(const Menu& m) {
    return m.feed->initialized && JSON_Interstitials::initializedInterstitials &&
           JSON_Interstitials::exitInterstitialinitialized;
  }
  std::vector<engine::Button*> buttonsUnder(engine::GameObject* g) {
    std::vector<engine::Button*> out;
    for (auto* t : g->transform().children()) out.push_back(t->gameObject().getComponent<engine::Button>());
    return out;
  }
};

TEST_F(FeedTest, BuildsTheRowTheInterstitialAndTheExitScreenThenReusesThemOnTheNextVisit) {
  engine::Application::setInternetReachable(false);  // the device's word is logged, not trusted
  Menu m = buildMenu();
  ASSERT_TRUE(pump([&] { return allReady(m); }));
  EXPECT_TRUE(world.log().contains("No Internet"));
  EXPECT_TRUE(imageContainer::jsonDownloaded);
  EXPECT_TRUE(imageContainer::iconsLoaded);
  EXPECT_TRUE(imageContainer::interstitialsLoaded);
  EXPECT_EQ(m.feed->count, 2);
  EXPECT_TRUE(world.log().contains("Downloading Success"));
  EXPECT_TRUE(world.log().contains("Games Linkshttps://example.org/b"));
  EXPECT_TRUE(world.log().contains("Image Containder has reached1"));

  auto row = buttonsUnder(m.row);
  ASSERT_EQ(row.size(), 2u);
  auto* first = row[0]->getComponent<engine::Image>();
  ASSERT_TRUE(first->sprite);
  EXPECT_EQ(first->sprite->nativeSize(), engine::Vec2(8, 8));
  EXPECT_EQ(first->sprite->pivot, engine::Vec2(0, 0));
  EXPECT_EQ(row[1]->getComponent<engine::Image>()->sprite->nativeSize(), engine::Vec2(6, 4));
  EXPECT_EQ(row[0]->transform().localScale(), engine::Vec3(1, 1, 1));
  EXPECT_EQ(row[0]->gameObject().getComponentInChildren<engine::Text>()->text, "");
  row[1]->press();
  EXPECT_EQ(engine::Application::openedURLs().back(), "https://example.org/b");

  ASSERT_EQ(buttonsUnder(m.interstitialCanvas).size(), 1u);
  EXPECT_EQ(imageContainerExit::instance->interstitials.size(), 2u);
  for (auto* b : m.exitButtons) {
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_TRUE(b->getComponent<engine::Image>()->sprite);
  }
  m.exitButtons[1]->press();
  EXPECT_EQ(engine::Application::openedURLs().back(), "https://example.org/exit-b");
  for (const char* f : {"icon_a.jpg", "icon_b.jpg", "inter_c.jpg", "exit_a.jpg", "exit_b.jpg"})
    EXPECT_TRUE(std::filesystem::exists(world.engine().cacheDir() / f)) << f;

  // The scroller runs once the row is ready, and jumps back at the end.
  auto* bar = engine::findObjectOfType<game::imageScroller>()->horizontalScrollbar.get();
  // One step moves the bar by 0.001; the tolerance of 0.00001 is a hundredth of that, so a bar
  // that stands still or moves twice as far fails.
  const float before = bar->value();
  world.step();
  EXPECT_NEAR(bar->value(), before + 0.001f, 1e-5);

  // Next visit to a menu scene: built again from what the run kept, without a download.
  const int hits = server.totalHits();
  world.loadEmptyScene("Menu2");
  Menu again = buildMenu();
  ASSERT_TRUE(pump([&] { return again.feed->initialized; }));
  // Five more steps give a stray request time to go out before the hits are compared.
  world.step(5);
  EXPECT_EQ(server.totalHits(), hits);
  EXPECT_EQ(buttonsUnder(again.row).size(), 2u);
  EXPECT_EQ(buttonsUnder(again.interstitialCanvas).size(), 1u);
  EXPECT_EQ(engine::findObjectsOfType<imageContainer>().size(), 1u);  // the kept one only
}

// The file on the device is 16 x 16 and the served picture 8 x 8, so the size of images[0] tells
// where it came from. The file has to be written before buildMenu, or the feed could find nothing
// there and download.
TEST_F(FeedTest, ACachedPictureIsReadFromTheDevice) {
  const auto jpg = engine::Texture(16, 16, Color::blue()).encodeToJPG();
  ASSERT_TRUE(engine::Application::writeFile(world.engine().cacheDir() / "icon_a.jpg", jpg));
  Menu m = buildMenu();
  ASSERT_TRUE(pump([&] { return allReady(m); }));
  EXPECT_EQ(server.hits("/img/a.png"), 1);  // the exit screen's copy only, under another name
  EXPECT_EQ(imageContainer::instance->images[0]->nativeSize(), engine::Vec2(16, 16));
  EXPECT_TRUE(world.log().contains("Loading from the device" + world.engine().cacheDir().string()));
}

// What goes wrong, and what is left afterwards.
struct FailureCase {
  const char* name;
  std::function<void(FeedTest&)> arrange;
  const char* logged;
  bool rowReady;  // the icon row still comes (a single bad entry is skipped)
  int rowButtons;
  const char* notCached = "";  // a cache file that must not have been written
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// FailureCase; failures then show the name and not the raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

struct FeedFailureTest : FeedTest, ::testing::WithParamInterface<FailureCase> {};

TEST_P(FeedFailureTest, LogsLeavesTheFlagsAndWritesNothingOutside) {
  const FailureCase& c = GetParam();
  c.arrange(*this);
  Menu m = buildMenu();
  // The exit document is left intact in every case, so its flag is the sign to wait for. It must
  // come up even where /img/a.png is the broken picture, although the exit screen uses that one
  // too.
  ASSERT_TRUE(pump([&] { return JSON_Interstitials::exitInterstitialinitialized; }));
  ASSERT_TRUE(settle());
  // The row fetches its pictures one after another: a quiet moment between two is not its end.
  if (c.rowReady) pump([&] { return m.feed->initialized; });
  world.step(3);
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, c.logged)) << c.name;
  EXPECT_EQ(m.feed->initialized, c.rowReady);
  EXPECT_EQ(buttonsUnder(m.row).size(), static_cast<size_t>(c.rowButtons));
  const auto cache = world.engine().cacheDir();
  if (std::filesystem::exists(cache)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cache))
      EXPECT_EQ(entry.path().extension(), ".jpg") << entry.path();  // no partial or stray files
  }
  EXPECT_FALSE(std::filesystem::exists(cache.parent_path() / "evil.jpg"));
  if (*c.notCached) {
    EXPECT_FALSE(std::filesystem::exists(cache / c.notCached));
  }
}

// A broken document gives no row: false and 0. A broken first picture costs only its own entry:
// true and 1 of 2. The expected texts are fragments of Error lines and repeat the limits set by
// the case. A picture of 2100 x 2 has just 4200 pixels, so only a check of each side turns it
// away.
INSTANTIATE_TEST_SUITE_P(
    Feed, FeedFailureTest,
    ::testing::Values(
        FailureCase{"missing document", [](FeedTest& t) { t.server.remove("/main.json"); },
                    "Downloading Failed with errorHTTP 404 (http://127.0.0.1:", false, 0},
        FailureCase{"slow server",
                    [](FeedTest& t) {
                      engine::WebRequest::defaultLimits().totalTimeoutMs = 300;
                      test::HttpServer::Reply slow;
                      slow.body = t.mainDocument();
                      slow.delayMs = 3000;
                      t.server.serve("/main.json", slow);
                    },
                    "Downloading Failed with errorTimeout", false, 0},
        FailureCase{"not JSON", [](FeedTest& t) { t.server.serve("/main.json", "<html>oops</html>"); },
                    "Feed document is not valid JSON", false, 0},
        FailureCase{"missing key", [](FeedTest& t) { t.server.serve("/main.json", R"({"icons": []})"); },
                    "Feed document has no \"buttons\" list", false, 0},
        FailureCase{"truncated picture",
                    [](FeedTest& t) {
                      const std::string full = test::ServicesFixture::png(8, 8, Color::red());
                      t.server.serve("/img/a.png", full.substr(0, full.size() / 2), "image/png");
                    },
                    "is not a picture", true, 1, "icon_a.jpg"},
        // An error page can be a picture too: a failed answer is never decoded, cached or shown.
        FailureCase{"picture answered with an error",
                    [](FeedTest& t) {
                      test::HttpServer::Reply notFound;
                      notFound.status = 404;
                      notFound.body = test::ServicesFixture::png(8, 8, Color::red());
                      notFound.contentType = "image/png";
                      t.server.serve("/img/a.png", notFound);
                    },
                    "not downloaded: HTTP 404", true, 1, "icon_a.jpg"},
        FailureCase{"oversized picture",
                    [](FeedTest& t) {
                      // This limit is the default for web requests: 5000 bytes break it, while the
                      // documents and the other pictures have to stay under 2000 for the second
                      // button to appear.
                      engine::WebRequest::defaultLimits().maxBytes = 2000;
                      t.server.serve("/img/a.png", std::string(5000, 'x'), "image/png");
                    },
                    "larger than 2000 bytes", true, 1, "icon_a.jpg"},
        FailureCase{"cache name leaving the folder",
                    [](FeedTest& t) { t.server.serve("/main.json", t.mainDocument("/../evil.jpg")); },
                    "file name leaves the cache folder", true, 1},
        FailureCase{"picture too wide",
                    [](FeedTest& t) { t.server.serve("/img/a.png", test::ServicesFixture::png(2100, 2, Color::red()), "image/png"); },
                    "2100 x 2 pixels, more than 2048 a side", true, 1, "icon_a.jpg"},
        FailureCase{"document too large",
                    [](FeedTest& t) {
                      // Trailing spaces are valid JSON, so the 3000 added ones change nothing but
                      // the size. Only the limit for documents is lowered here.
                      game::Feed::limits.documentBytes = 2000;
                      t.server.serve("/main.json", t.mainDocument() + std::string(3000, ' '), "application/json");
                    },
                    "larger than 2000 bytes", false, 0}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in a test name: "not JSON" becomes
      // not_JSON. Two cases whose names differ only in punctuation would clash.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// With the cache folder the data folder itself (XDG_CACHE_HOME the same as XDG_DATA_HOME), a feed
// naming the store's files or any other file the game keeps gets nothing written over them, and
// the progress survives.
TEST_F(FeedTest, AFeedNamingTheGamesOwnFilesLeavesThemIntact) {
  // Both folders become one, and what the feed might overwrite is written before the menu exists:
  // two numbers in the store and one analytics event, whose file size is kept for comparison.
  world.restart([](engine::EngineConfig& c) { c.cacheDir = c.dataDir; });
  world.loadEmptyScene();
  engine::Prefs::setInt("cash", 1234);
  engine::Prefs::setInt("LevelOpen", 6);
  engine::Analytics::designEvent("opened", 1);
  const auto analytics = world.dataDir() / engine::Analytics::fileName();
  const auto analyticsSize = std::filesystem::file_size(analytics);
  std::string buttons;
  // The rule must hold with a leading slash, without one, and with /./ in front, which leads to
  // the same file. prefs.sqlite.damaged-1 is checked later for not having been created. All eight
  // entries are refused, and fine.jpg alone gives a button.
  const std::vector<std::string> owned = {"/prefs.sqlite",        "/prefs.sqlite-wal", "/prefs.sqlite-shm",
                                          "prefs.sqlite-journal", "/prefs.sqlite.lock", "/prefs.sqlite.damaged-1",
                                          "/analytics.jsonl",     "/./prefs.sqlite"};
  for (const auto& name : owned)
    buttons += R"({"image": "img/a.png", "filename": ")" + name + R"(", "link": "https://example.org/x"},)";
  server.serve("/main.json", R"({"buttons": [)" + buttons +
                                 R"({"image": "img/b.png", "filename": "/fine.jpg", "link": "https://example.org/b"}],
      "interstitial": [{"image": "img/c.png", "filename": "/prefs.sqlite", "link": "https://example.org/c"}]})",
               "application/json");
  engine::Settings::set("feedUrl", server.url("/main.json"));
  engine::Settings::set("feedExitUrl", server.url("/exit.json"));
  Menu m = buildMenu();
  ASSERT_TRUE(pump([&] { return m.feed->initialized && JSON_Interstitials::exitInterstitialinitialized; }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(buttonsUnder(m.row).size(), 1u) << "only the picture with a name of its own";
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "names a file the game keeps: /prefs.sqlite-wal"));
  EXPECT_EQ(server.hits("/img/c.png"), 0) << "refused before anything is downloaded";
  EXPECT_EQ(std::filesystem::file_size(analytics), analyticsSize);
  EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "prefs.sqlite.damaged-1"));
  EXPECT_EQ(engine::Prefs::getInt("cash"), 1234);

  world.restart();  // the next launch
  EXPECT_TRUE(world.engine().store().saving());
  EXPECT_TRUE(world.engine().store().movedAside().empty());
  EXPECT_EQ(engine::Prefs::getInt("cash"), 1234);
  EXPECT_EQ(engine::Prefs::getInt("LevelOpen"), 6);
}

// A feed of 10,000 entries: a bounded number of entries is used, and the pictures on disk and in
// memory stay within their own bounds; the rest is logged and skipped.
TEST_F(FeedTest, AHugeFeedIsBoundedInEntriesDiskAndMemory) {
  struct Case {
    const char* what;
    std::function<void()> limit;
    // Here files 0 does not mean none: it selects the byte check, for the case where the number of
    // files depends on the JPEG encoder. At some 600 bytes each, 4000 bytes hold about six, while
    // all 24 buttons still appear.
    size_t buttons, files;
    const char* logged;
  };
  // In the memory case five pictures of 256 bytes fill the 1280 exactly, so a sixth is refused and
  // 5 buttons remain.
  const Case cases[] = {
      {"entries", [] {}, 24, 24, "lists 10000 entries; the first 24 are used and the rest skipped"},
      // An 8 x 8 picture takes 256 bytes decoded and some 600 as a cached JPEG.
      {"pictures in memory", [] { game::Feed::limits.memoryBytes = 5 * 256; }, 5, 5, "the pictures kept take 1280"},
      {"bytes on disk", [] { game::Feed::limits.cacheBytes = 4000; }, 24, 0, "Feed picture not cached"},
  };
  std::string buttons;
  // The entries share one address but have names and links of their own, so each picture kept is a
  // separate file under many.
  for (int i = 0; i < 10000; ++i)
    buttons += std::string(i ? "," : "") + R"({"image": "img/a.png", "filename": "/many/)" + std::to_string(i) +
               R"(.jpg", "link": "https://example.org/)" + std::to_string(i) + R"("})";
  const std::string document = R"({"buttons": [)" + buttons + R"(], "interstitial": []})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.restart();
    world.loadEmptyScene();
    server.serve("/main.json", document, "application/json");
    engine::Settings::set("feedUrl", server.url("/main.json"));
    engine::Settings::set("feedExitUrl", server.url("/exit.json"));
    // Has to follow the restart: the third case expects 24 buttons, which it could not get if the
    // second case's bound of 1280 bytes were still in force. It must also come before buildMenu
    // starts the feed.
    c.limit();
    Menu m = buildMenu();
    // A megabyte of document and two dozen pictures one after another: a busy machine takes a while.
    ASSERT_TRUE(pump([&] { return m.feed->initialized; }, 120));
    ASSERT_TRUE(settle(60));
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, c.logged));
    EXPECT_EQ(buttonsUnder(m.row).size(), c.buttons);
    EXPECT_LE(imageContainer::instance->images.size(), 24u);
    size_t files = 0;
    uintmax_t bytes = 0;
    const auto folder = world.engine().cacheDir() / "many";
    if (std::filesystem::exists(folder))
      for (const auto& f : std::filesystem::directory_iterator(folder)) {
        ++files;
        bytes += f.file_size();
      }
    if (c.files == 0) {
      EXPECT_LE(bytes, 4000u);
    } else {
      EXPECT_EQ(files, c.files);
    }
    std::error_code ec;
    // Left in place, the files of one case would be counted in the next: 24 from the first where
    // the second expects five.
    std::filesystem::remove_all(world.engine().cacheDir(), ec);
  }
}

// Three entries meet two buttons, so entry 2 has none. The flag does not come up, hence the wait
// for the log line, while the row and the interstitial finish as usual.
TEST_F(FeedTest, AnExitDocumentLongerThanTheExitScreenLeavesItsFlagDown) {
  server.serve("/exit.json", R"({"interstitial": [
      {"image": "img/a.png", "filename": "/x0.jpg", "link": "https://example.org/0"},
      {"image": "img/a.png", "filename": "/x1.jpg", "link": "https://example.org/1"},
      {"image": "img/a.png", "filename": "/x2.jpg", "link": "https://example.org/2"}]})");
  Menu m = buildMenu();
  ASSERT_TRUE(pump([&] { return m.feed->initialized && JSON_Interstitials::initializedInterstitials; }));
  ASSERT_TRUE(pump([&] { return world.log().contains("no exit-screen button for exit entry 2"); }));
  EXPECT_FALSE(JSON_Interstitials::exitInterstitialinitialized);
}

}  // namespace

namespace {

// The demo feed shipped in the content folder, reached through the default settings alone.
TEST(DemoFeed, DefaultSettingsFillTheMenuAndTheTileFromTheShippedFeed) {
  test::TestWorld world;
  world.loadEmptyScene();
  Menu m = buildMenu();
  game::OrvikCrossPromoSystem::CustomCrossPromo* promo = nullptr;
  {
    engine::Engine::Construction wiring(world.engine());
    auto* tile = engine::GameObject::create("Tile");
    tile->addComponent<engine::Image>();
    promo = tile->addComponent<game::OrvikCrossPromoSystem::CustomCrossPromo>();
    // The tile leaves this package out of its sprites, so it is set while the wiring block is
    // still open.
    promo->ApplicationPackage = engine::Settings::get("packageName");
  }
  ASSERT_TRUE(world.stepUntil([&] {
    return m.feed->initialized && JSON_Interstitials::initializedInterstitials &&
           JSON_Interstitials::exitInterstitialinitialized;
  }));
  EXPECT_EQ(m.row->transform().childCount(), 4);
  EXPECT_EQ(m.interstitialCanvas->transform().childCount(), 2);
  EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);
  ASSERT_TRUE(world.stepUntil([&] { return promo->currentPromotionIndex == 0; }));
  EXPECT_EQ(game::OrvikCrossPromoSystem::CustomCrossPromo::promotionalSprites->size(), 3u);  // not our own
}

}  // namespace
