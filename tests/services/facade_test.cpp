/*
 * Calls the static ad, mail, logging and quit functions and compares what AdMediation,
 * AndroidJavaClass and Application recorded with the expected calls. A test puts its inputs into
 * Settings, makes the call, then reads the records. The lists are compared whole and in order, so
 * an extra, lost or swapped call fails. LocalAdsTest adds the canvases that LocalInterstitialCall
 * switches on and off.
 */
#include <gtest/gtest.h>

#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/analytics.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/platform/application.hpp"
#include "engine/ui/button.hpp"
#include "services/json_interstitials.hpp"
#include "services/local_interstitial_call.hpp"
#include "services/mediata_orvik_utills.hpp"
#include "tests/support/test_world.hpp"

using engine::AdMediation;
using engine::AndroidJavaClass;
using engine::Application;
using game::LocalInterstitialCall;
using game::MediataOrvikUtills;

namespace {

const char* kPlugin = "com.orvik.mediataorvikutils.Utills";

struct FacadeTest : ::testing::Test {
  test::TestWorld world;
  void SetUp() override { world.loadEmptyScene(); }
};

TEST_F(FacadeTest, RewardedVideoWithAVideoShowsThenLoadsTheNext) {
  int rewards = 0;
  AdMediation::subscribeRewardedVideoCompleted([&] { ++rewards; });
  AdMediation::subscribeRewardedVideoCompleted([&] { ++rewards; });  // a second screen
  MediataOrvikUtills::showRewardedVideo();
  const std::vector<AdMediation::Call> expected = {
      {"isRewardedVideoAvailable", 4}, {"showRewardedVideo", 4}, {"loadRewardedVideo", 4}};
  EXPECT_EQ(AdMediation::calls(), expected);
  EXPECT_EQ(rewards, 0);  // the reward comes only through the completion event
  // One finished panel reaches both subscribers: rewards goes from 0 to 2, one for each lambda.
  AdMediation::finishPanel();
  EXPECT_EQ(rewards, 2);
  EXPECT_TRUE(AndroidJavaClass::calls().empty());
}

// With availability set to 0 the facade stops after the query: a show or load call would make the
// list longer than its one entry.
TEST_F(FacadeTest, RewardedVideoWithoutAVideoOnlyToasts) {
  engine::Settings::set("adRewardedAvailable", "0");
  int rewards = 0;
  AdMediation::subscribeRewardedVideoCompleted([&] { ++rewards; });
  MediataOrvikUtills::showRewardedVideo();
  const std::vector<AdMediation::Call> expected = {{"isRewardedVideoAvailable", 4}};
  EXPECT_EQ(AdMediation::calls(), expected);
  const std::vector<AndroidJavaClass::Call> toast = {
      {kPlugin, "showToast", {"No Video is Availble, Please Try Later."}}};
  EXPECT_EQ(AndroidJavaClass::calls(), toast);
  EXPECT_EQ(engine::NativeDialogs::toast(), "No Video is Availble, Please Try Later.");
  world.step(600);
  EXPECT_EQ(rewards, 0);
}

// In a mailto address a plus sign stays a plus sign, so a space has to be %20. The product name
// ends in a real plus, which must come out as %2B.
TEST_F(FacadeTest, FeedbackMailEscapesSpacesAsPercentTwenty) {
  engine::Settings::set("productName", "Metro Morph Deluxe+");
  engine::Settings::set("adSupportEmail", "help@example.org");
  Application::setPlatform("Android");
  MediataOrvikUtills::sendFeedbackEmail();
  ASSERT_EQ(Application::openedURLs().size(), 1u);
  EXPECT_EQ(Application::openedURLs()[0],
            "mailto:help@example.org?subject=Issues%20With%3A%20Metro%20Morph%20Deluxe%2B%20Platform%3A%20Android"
            "&body=Please%20Type%20Your%20Feedback%20Below");
}

// The Design sink throws, yet both logged lines and the analytics file must still be there: one
// failing sink may not stop the rest of logScreen.
TEST_F(FacadeTest, LogScreenSwallowsThrowingSinks) {
  engine::Analytics::addSink([](engine::Analytics::Service s, const std::string&, double) {
    if (s == engine::Analytics::Service::Design) throw std::runtime_error("sdk down");
  });
  EXPECT_NO_THROW(MediataOrvikUtills::logScreen("MainMenu"));
  EXPECT_TRUE(world.log().contains("sdk down:IN LOG SCREEN:"));
  EXPECT_TRUE(world.log().contains("Screen logged to the analytics service."));
  EXPECT_TRUE(world.log().contains("Screen logged to the engine analytics."));
  EXPECT_TRUE(std::filesystem::exists(world.dataDir() / engine::Analytics::fileName()));

  // An int is not derived from std::exception, so catching that type alone would let it escape
  // from logScreen.
  engine::Analytics::addSink([](engine::Analytics::Service, const std::string&, double) { throw 42; });
  EXPECT_NO_THROW(MediataOrvikUtills::logScreen("Shop"));
  EXPECT_TRUE(world.log().contains("Error While Loging Screen::"));
}

TEST_F(FacadeTest, ExitAdShowsTheNativeDialogBeforeTheInterstitial) {
  // Starts at a count the dialog handler has to overwrite: 0 afterwards proves both that the
  // dialog was called and that no mediation call came before it.
  size_t adCallsAtDialog = 99;
  AndroidJavaClass::registerStatic(kPlugin, "showExitDialog", [&](const auto&) {
    adCallsAtDialog = AdMediation::calls().size();
  });
  MediataOrvikUtills::showExitAd();
  EXPECT_EQ(adCallsAtDialog, 0u);
  const std::vector<AdMediation::Call> expected = {{"showInterstitial", 0}};
  EXPECT_EQ(AdMediation::calls(), expected);
  EXPECT_EQ(MediataOrvikUtills::fullClassName, kPlugin);
}

TEST_F(FacadeTest, BannerRateAndHide) {
  engine::Settings::set("adRateUsUrl", "https://example.org/rate");
  MediataOrvikUtills::showBanner();
  MediataOrvikUtills::hideBanner();
  MediataOrvikUtills::openRateApp();
  const std::vector<AdMediation::Call> expected = {{"showBanner", 0}, {"hideBanner", -1}};
  EXPECT_EQ(AdMediation::calls(), expected);
  EXPECT_TRUE(world.log().contains("Hiding Banner in Utils."));
  EXPECT_EQ(Application::openedURLs(), std::vector<std::string>{"https://example.org/rate"});
}

// LocalInterstitialCall is given no references, so it has to find these objects in the tree
// itself. It is added last, when exit hangs under MoreApps by way of Panel and both canvases are
// off.
struct LocalAdsTest : FacadeTest {
  engine::GameObject *interstitial = nullptr, *more = nullptr, *exit = nullptr;
  void SetUp() override {
    FacadeTest::SetUp();
    engine::Engine::Construction wiring(world.engine());
    auto* root = engine::GameObject::create("LocalAds");
    interstitial = engine::GameObject::create("Interstitial");
    more = engine::GameObject::create("MoreApps");
    auto* panel = engine::GameObject::create("Panel");
    exit = engine::GameObject::create("exit");
    interstitial->transform().setParent(&root->transform());
    more->transform().setParent(&root->transform());
    panel->transform().setParent(&more->transform());
    exit->transform().setParent(&panel->transform());
    interstitial->setActive(false);
    more->setActive(false);
    root->addComponent<LocalInterstitialCall>();
  }
};

// First with both feed flags down, when the three calls show nothing and one store page is opened,
// then with the flags raised by hand, as no feed runs here.
TEST_F(LocalAdsTest, CanvasesShowOnlyWhenTheFeedIsReady) {
  ASSERT_EQ(LocalInterstitialCall::ExitButton.get(), exit);
  engine::Settings::set("storeHost", "https://store.example");
  engine::Settings::set("developerName", "Our Games & Co");
  LocalInterstitialCall::CallAd();
  EXPECT_TRUE(world.log().contains("Local Intrerstitial not loadede "));
  EXPECT_FALSE(LocalInterstitialCall::CallExitAd());
  EXPECT_FALSE(LocalInterstitialCall::CallMoreApps());
  EXPECT_FALSE(more->activeSelf());
  // The ampersand in the developer name must be %26, or it would end the id and begin a new
  // parameter.
  EXPECT_EQ(Application::openedURLs(),
            std::vector<std::string>{"https://store.example/store/apps/developer?id=Our%20Games%20%26%20Co&hl=en"});

  game::JSON_Interstitials::initializedInterstitials = true;
  game::JSON_Interstitials::exitInterstitialinitialized = true;
  LocalInterstitialCall::CallAd();
  EXPECT_TRUE(interstitial->activeSelf());
  EXPECT_TRUE(LocalInterstitialCall::CallMoreApps());
  EXPECT_TRUE(more->activeSelf());
  // MoreApps serves both screens. The fixture leaves exit switched on, so it has been turned off
  // by now, and CallExitAd has to turn it on again.
  EXPECT_FALSE(exit->activeSelf());
  EXPECT_TRUE(LocalInterstitialCall::CallExitAd());
  EXPECT_TRUE(exit->activeSelf());
}

TEST_F(LocalAdsTest, ExitButtonQuitsAndBannerHidesWithItsObject) {
  auto* quit = exit->addComponent<engine::Button>();
  quit->onClick.addCall(LocalInterstitialCall::instance.get(), "ApplicationQuit");
  more->setActive(true);
  world.step();
  EXPECT_TRUE(quit->press());
  EXPECT_TRUE(world.engine().quitRequested());

  auto* banner = engine::GameObject::create("Banner");
  banner->addComponent<game::MyAdHandler>();
  banner->setActive(false);
  // The one recorded call comes from switching the object off; adding MyAdHandler asks for no
  // banner by itself.
  const std::vector<AdMediation::Call> expected = {{"hideBanner", -1}};
  EXPECT_EQ(AdMediation::calls(), expected);
}

}  // namespace
