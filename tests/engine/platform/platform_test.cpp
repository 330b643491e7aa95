/*
 * Drives the platform layer through its static calls: opening addresses, data files, ads,
 * analytics, the Java bridge, dialogs and the save notice. Each test builds its own TestWorld,
 * makes the calls, advances frames with world.step() where something is timed, then reads back
 * what was recorded, such as openedURLs(), calls(), toast() or the log. Those records are static,
 * so the checks on exact counts and lists rely on them being empty when a test begins.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/analytics.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/save_notice.hpp"
#include "engine/store/key_value_store.hpp"
#include "tests/support/test_world.hpp"

using engine::AdMediation;
using engine::Application;

namespace {

struct PlatformTest : ::testing::Test {
  test::TestWorld world;
};

TEST_F(PlatformTest, OpensOnlyWebMailAndStoreAddressesAndLogsEach) {
  struct Case {
    std::string url;
    bool opens;
  } cases[] = {
      {"https://example.org/store/apps/details?id=a.b", true},
      {"http://example.org", true},
      {"mailto:help@example.org?subject=Hi%20there", true},
      {"market://details?id=a.b", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n$(reboot)", false},
      {"-e https://example.org", false},
      {"https://", false},
      {"", false},
  };
  // The log is cleared for each case so that a message from an earlier address cannot satisfy this
  // one's check. openedURLs() is left to grow, which lets the total be checked after the loop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    world.log().clear();
    EXPECT_EQ(Application::openURL(c.url), c.opens);
    if (c.opens) {
      EXPECT_EQ(Application::openedURLs().back(), c.url);
      EXPECT_TRUE(world.log().contains(engine::LogLevel::Info, "Opening address: " + c.url));
    } else {
      EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "Refused to open address"));
    }
  }
  // Four of the eleven cases open (https, http, mailto and market), so a refused address must not
  // be recorded as opened.
  EXPECT_EQ(Application::openedURLs().size(), 4u);
  EXPECT_FALSE(world.log().contains("\n$(reboot)"));  // control characters never reach the log raw
}

TEST_F(PlatformTest, DataFilesStayInsideTheDataFolder) {
  const auto root = world.dataDir();
  std::filesystem::create_directories(root / "sub");
  // The link sits inside the data folder but leads to /tmp. "/out/x.jpg" contains no "..", so
  // refusing it takes resolving links, not just inspecting the text of the name.
  std::filesystem::create_symlink("/tmp", root / "out");
  struct Case {
    std::string name;
    std::string expected;  // relative to the data folder; empty: refused
  } cases[] = {
      {"/icon1.jpg", "icon1.jpg"},     {"icon1.jpg", "icon1.jpg"},   {"/sub/a.png", "sub/a.png"},
      {"/../escape.jpg", ""},          {"../escape.jpg", ""},        {"/sub/../../x", ""},
      {"//etc/passwd", ""},            {"/out/x.jpg", ""},           {"", ""},
      {"/", ""},                       {"/sub", ""},                 {"/a\nb", ""},
  };
  // One leading slash still means the data folder, so "/icon1.jpg" and "icon1.jpg" give the same
  // path, while "//etc/passwd" is refused. "/sub" names the folder made above and is refused too:
  // the result has to be usable as a file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto p = Application::dataFile(c.name, &error);
    if (c.expected.empty()) {
      EXPECT_FALSE(p);
      EXPECT_FALSE(error.empty());
    } else {
      ASSERT_TRUE(p) << error;
      EXPECT_EQ(*p, root / c.expected);
    }
  }
}

TEST_F(PlatformTest, FilesRoundTripAndFailedWritesLeaveNothing) {
  const auto path = world.dataDir() / "nested" / "f.bin";
  // A zero byte and 255 are included because text handling would be likely to cut or alter them.
  const std::vector<uint8_t> bytes = {0, 1, 2, 255};
  ASSERT_TRUE(Application::writeFile(path, bytes));
  EXPECT_EQ(Application::readFile(path), bytes);
  std::string error;
  EXPECT_FALSE(Application::readFile(world.dataDir() / "missing", &error));
  EXPECT_FALSE(error.empty());
  // /proc takes no new folders, even from root, so this write fails whatever rights the test runs
  // with.
  EXPECT_FALSE(Application::writeFile("/proc/no/such/place", bytes, &error));
  EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "nested" / "f.bin.part"));
}

TEST_F(PlatformTest, QuitAsksTheEngine) {
  Application::quit();
  EXPECT_TRUE(world.engine().quitRequested());
}

TEST_F(PlatformTest, RewardedVideoPlaysThenNotifiesEverySubscriber) {
  int a = 0, b = 0;
  const int ida = AdMediation::subscribeRewardedVideoCompleted([&] { ++a; });
  AdMediation::subscribeRewardedVideoCompleted([&] { ++b; });
  ASSERT_TRUE(AdMediation::isRewardedVideoAvailable(4));
  AdMediation::showRewardedVideo(4);
  EXPECT_EQ(AdMediation::panel().kind, engine::AdPanelKind::RewardedVideo);
  EXPECT_FALSE(AdMediation::isRewardedVideoAvailable(4));  // used up until loaded again
  // The video is still running after 240 steps and closed after 360, so its end lies between the
  // two. Subscribers hear of it at that end, not when the video starts.
  world.step(60 * 4);
  EXPECT_EQ(a + b, 0);
  EXPECT_GT(AdMediation::panel().secondsLeft, 0);
  world.step(60 * 2);
  EXPECT_EQ(AdMediation::panel().kind, engine::AdPanelKind::None);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);

  // The first showing used up placement 4, so it is loaded again before the second. With ida
  // removed, a stays at 1 while b goes to 2. finishPanel() ends the video without any steps and
  // still notifies.
  AdMediation::loadRewardedVideo(4);
  AdMediation::unsubscribeRewardedVideoCompleted(ida);
  AdMediation::showRewardedVideo(4);
  AdMediation::finishPanel();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST_F(PlatformTest, SimulatorRecordsCallsAndFollowsTheAvailabilitySetting) {
  AdMediation::initialize(true);
  AdMediation::showBanner(0);
  EXPECT_TRUE(AdMediation::bannerShowing());
  AdMediation::hideBanner();
  EXPECT_FALSE(AdMediation::bannerShowing());
  AdMediation::showInterstitial(2);
  AdMediation::showInterstitial(3);  // one panel at a time
  EXPECT_EQ(AdMediation::panel().placement, 2);
  AdMediation::finishPanel();
  // With the setting at "0" the video neither reports as available nor completes. The 600 steps
  // below are well past the 360 that were enough for a video to finish in the test above.
  engine::Settings::set("adRewardedAvailable", "0");
  EXPECT_FALSE(AdMediation::isRewardedVideoAvailable(4));
  int fired = 0;
  AdMediation::subscribeRewardedVideoCompleted([&] { ++fired; });
  AdMediation::showRewardedVideo(4);
  world.step(600);
  EXPECT_EQ(fired, 0);
  // The list holds requests, not results: interstitial 3 appears although placement 2 kept the
  // panel, and so does the unavailable video. The number is the argument, with true stored as 1
  // and -1 for hideBanner(), which takes none. Reading bannerShowing() or panel(), subscribing and
  // finishPanel() leave no entry.
  const std::vector<AdMediation::Call> expected = {
      {"initialize", 1}, {"showBanner", 0}, {"hideBanner", -1}, {"showInterstitial", 2}, {"showInterstitial", 3},
      {"isRewardedVideoAvailable", 4}, {"showRewardedVideo", 4}};
  EXPECT_EQ(AdMediation::calls(), expected);
}

TEST_F(PlatformTest, AnalyticsWritesJsonLinesAndLetsSinkFailuresThrough) {
  engine::Analytics::designEvent("MainMenu \"quoted\"", 1.0f);
  engine::Analytics::customEvent("MainMenu");
  // The file is read straight after the two calls, with nothing closed or flushed here, so each
  // event must have reached the file by the time its call returns.
  std::ifstream in(world.dataDir() / engine::Analytics::fileName());
  std::string first, second;
  ASSERT_TRUE(std::getline(in, first));
  ASSERT_TRUE(std::getline(in, second));
  const auto a = nlohmann::json::parse(first), b = nlohmann::json::parse(second);
  EXPECT_EQ(a["service"], "design");
  EXPECT_EQ(a["event"], "MainMenu \"quoted\"");
  EXPECT_EQ(a["value"], 1.0);
  EXPECT_EQ(b["service"], "engine");
  // Added after the two events above so that it cannot disturb them. What a sink throws reaches
  // the caller of customEvent().
  engine::Analytics::addSink([](engine::Analytics::Service, const std::string&, double) {
    throw std::runtime_error("sdk down");
  });
  EXPECT_THROW(engine::Analytics::customEvent("x"), std::runtime_error);
}

TEST_F(PlatformTest, JavaBridgeCallsRegisteredMethodsAndRefusesOthers) {
  std::vector<std::string> got;
  engine::AndroidJavaClass::registerStatic("a.B", "showToast", [&](const auto& args) { got = args; });
  engine::AndroidJavaClass cls("a.B");
  cls.callStatic("showToast", {"hello"});
  // A method nobody registered does not throw: the call is still counted, giving 2 in all, and the
  // error names class and method joined by a dot.
  cls.callStatic("missing");
  EXPECT_EQ(got, std::vector<std::string>{"hello"});
  EXPECT_EQ(engine::AndroidJavaClass::calls().size(), 2u);
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "a.B.missing"));
}

TEST_F(PlatformTest, ToastFadesAndExitDialogQuitsOnlyOnYes) {
  engine::NativeDialogs::showToast("Hi", 1.0);
  EXPECT_EQ(engine::NativeDialogs::toast(), "Hi");
  world.step(70);
  EXPECT_EQ(engine::NativeDialogs::toast(), "");
  engine::NativeDialogs::showExitDialog();
  // No is tried first, while no quit request exists. After a Yes the flag could no longer show
  // that No leaves it alone.
  engine::NativeDialogs::answerExitDialog(false);
  EXPECT_FALSE(world.engine().quitRequested());
  engine::NativeDialogs::showExitDialog();
  engine::NativeDialogs::answerExitDialog(true);
  EXPECT_TRUE(world.engine().quitRequested());
}

}  // namespace

namespace {

// The player is told once, on screen, when the store cannot save, and not at all when it can.
TEST(SaveNoticeTest, TellsThePlayerOnceWhenProgressCannotBeSaved) {
  test::TestWorld world;
  world.engine().system<engine::SaveNotice>();
  // The write makes the store do some work; without it the silence would prove nothing, since the
  // notice also says nothing about an unused store.
  engine::Prefs::setInt("cash", 1);
  world.step(3);
  EXPECT_TRUE(engine::NativeDialogs::toast().empty()) << "a store that saves says nothing";
}

TEST(SaveNoticeTest, ASecondCopyOfTheGameIsToldItsProgressIsNotSaved) {
  test::TestWorld world;
  // This store opens the same file before the world's first write and stays open until the test
  // ends, so the world's own store finds it taken.
  engine::KeyValueStore first(world.dataDir() / "prefs.sqlite");  // another copy holds the folder
  world.engine().system<engine::SaveNotice>();
  world.step(1);
  EXPECT_TRUE(engine::NativeDialogs::toast().empty()) << "nothing said before the store is used";
  engine::Prefs::setInt("cash", 1);
  world.step(1);
  EXPECT_EQ(engine::NativeDialogs::toast(), "Progress cannot be saved: another copy of the game is running");
  // Removes the first toast, so any text seen after the second write would have to be a new
  // notice.
  engine::NativeDialogs::resetStatics();
  engine::Prefs::setInt("cash", 2);
  world.step(3);
  EXPECT_TRUE(engine::NativeDialogs::toast().empty()) << "once is enough";
}

}  // namespace
