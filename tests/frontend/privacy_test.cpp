// The consent dialog that gates the mediation service, and the privacy button, link and panel.
#include "frontend/consent_script.hpp"
#include "frontend/privacy_policy_handler.hpp"
#include "state/game_data.hpp"
#include "tests/frontend/ad_probe.hpp"
#include "tests/frontend/frontend_fixture.hpp"

namespace frontend_test {
namespace {

using game::ConsentScript;

// Fixture for the consent dialog. openDialog() builds a bare scene around one ConsentScript, and
// the probe records what the script asks of the ad service and which addresses it opens. A test
// that needs stored answers must write them before openDialog(), because the script acts on them
// while the scene opens.
class ConsentTest : public FrontendTest {
 protected:
  // The script has already made its choice when this returns: tests look at the dialog and the
  // service straight afterwards, without stepping a frame.
  void openDialog(game::brand brand = game::brand::orvik) {
    open("MainMenu", [=, this](engine::Scene& s) {
      engine::GameObject* root = make(s, "Consent");
      consent = root->addComponent<ConsentScript>();
      consent->selectedBrand = brand;
      consent->dialog = make(s, "ConsentDialog");
      // Hidden at first, so a test that finds the dialog active knows the script showed it.
      consent->dialog->setActive(false);
      consent->bg = makeImage(s, "Background", consent->dialog.get());
      consent->okButton = makeImage(s, "OK", consent->dialog.get());
      consent->privacyButton = makeImage(s, "Privacy", consent->dialog.get());
      // Eleven entries, one for each brand number from 0 to 10. Each ends in its own index, so an
      // opened address tells which entry was picked.
      for (int i = 0; i <= 10; ++i) consent->privacyPolicyLink.push_back("https://example.org/privacy/" + std::to_string(i));
      // The order here gives each set its number, and the expected table of the art test relies on
      // it. Moving an entry means renumbering that table.
      ConsentScript::ArtSet* sets[] = {&consent->ownArt, &consent->firstGroupArt, &consent->secondGroupArt,
                                       &consent->firstPartnerArt, &consent->secondPartnerArt};
      for (int i = 0; i < 5; ++i) *sets[i] = artSet(i);
    });
  }
  // Each set's sprites have their own sizes, so the native size shows which set was applied.
  static ConsentScript::ArtSet artSet(int i) {
    auto sprite = [i](int w, int h) {
      auto s = std::make_shared<engine::Sprite>();
      s->name = "set" + std::to_string(i);
      s->width = w;
      s->height = h;
      s->rect = {0, 0, float(w), float(h)};
      return engine::SpritePtr(s);
    };
    // The order is background, OK, privacy. Set 3, for example, gets widths 603, 203 and 213, so
    // neither two sets nor two sprites of one set can be confused by size.
    return {sprite(600 + i, 400), sprite(200 + i, 60), sprite(210 + i, 60)};
  }
  // Null until openDialog() runs, and replaced by each further call.
  ConsentScript* consent = nullptr;
  AdProbe ads;
};

TEST_F(ConsentTest, FirstRunShowsTheDialogAndStartsNothingUntilOk) {
  openDialog();
  EXPECT_TRUE(consent->dialog->activeSelf());
  EXPECT_FALSE(ads.initialized());
  // A few more frames would expose a start that was merely put off.
  step(5);
  EXPECT_FALSE(ads.initialized());

  consent->Yes();
  EXPECT_FALSE(consent->dialog->activeSelf());
  EXPECT_EQ(pref(game::keys::showConsent), 1);
  EXPECT_EQ(pref(game::keys::setConsent), 1);
  ASSERT_TRUE(ads.initialized());
  EXPECT_TRUE(ads.consent());
  EXPECT_TRUE(log().contains("Consent: Yes pressed Consent Given 1"));
}

TEST_F(ConsentTest, LaterRunsStartTheServiceWithTheStoredConsent) {
  struct Case {
    int setConsent;
    bool consent;
  };
  for (Case c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE("setConsent " + std::to_string(c.setConsent));
    // Without this the second round could pass on the start recorded in the first.
    ads.clear();
    // Marks the question as already asked, so the stored answer alone decides what the service is
    // told.
    setPref(game::keys::showConsent, 1);
    setPref(game::keys::setConsent, c.setConsent);
    openDialog();
    EXPECT_FALSE(consent->dialog->activeSelf());
    ASSERT_TRUE(ads.initialized());
    EXPECT_EQ(ads.consent(), c.consent);
    EXPECT_TRUE(log().contains("Initailizing Mediata..."));
    engine().loadScene("MainMenu");
    step();
  }
}

TEST_F(ConsentTest, PrivacyPolicyFromTheDialogOpensTheBrandsAddressAndKeepsTheDialog) {
  openDialog(game::brand::publisher6);
  consent->openPrivacyPolicy();
  // The question now counts as asked while consent stays 0. That is the pair of values with which
  // a later run skips the dialog and starts the service without consent.
  EXPECT_EQ(pref(game::keys::showConsent), 1);
  EXPECT_EQ(pref(game::keys::setConsent), 0);
  EXPECT_TRUE(consent->dialog->activeSelf());
  EXPECT_EQ(ads.openedAddresses(), std::vector<std::string>{"https://example.org/privacy/6"});
  EXPECT_FALSE(ads.initialized()) << "the service waits for the next run";
}

TEST_F(ConsentTest, EachBrandIsDressedInItsArtSet) {
  // own = 0, first group = 1, second group = 2, first partner = 3, second partner = 4
  const int expected[11] = {0, 1, 2, 2, 1, 3, 2, 4, 1, 1, 1};
  // One dialog serves all the brands, so each round has to replace what the round before put on
  // the same three images.
  openDialog();
  for (int brand = 0; brand <= 10; ++brand) {
    SCOPED_TRACE("brand " + std::to_string(brand));
    consent->IntailizeDialog(brand);
    const std::string set = "set" + std::to_string(expected[brand]);
    EXPECT_EQ(consent->bg->sprite->name, set);
    EXPECT_EQ(consent->okButton->sprite->name, set);
    EXPECT_EQ(consent->privacyButton->sprite->name, set);
    // Brand 5 expects set 3, so 603 by 400 here and 213 by 60 below. The size shows that the image
    // was fitted to the new sprite as well as given it.
    EXPECT_EQ(consent->bg->rectTransform().sizeDelta, engine::Vec2(600 + expected[brand], 400));
    EXPECT_EQ(consent->privacyButton->rectTransform().sizeDelta, engine::Vec2(210 + expected[brand], 60));
  }
}

TEST_F(ConsentTest, ABrandWithoutAnAddressOpensNothing) {
  openDialog(game::brand::publisher10);
  // Leaves indexes 0 to 2, so brand 10 lies past the end. The list shrinks after the scene has
  // opened, so the length has to be checked when the address is asked for.
  consent->privacyPolicyLink.resize(3);
  consent->openPrivacyPolicy();
  EXPECT_TRUE(ads.openedAddresses().empty());
  EXPECT_TRUE(log().contains(engine::LogLevel::Error, "brand 10"));
}

// ---------------------------------------------------------------- privacy button, link and panel

TEST_F(FrontendTest, PrivacyPanelFlagOutlastsThePanelByTwoSeconds) {
  AdProbe ads;
  game::PrivacyPolicyHandler* handler = nullptr;
  open("MainMenu", [&](engine::Scene& s) {
    handler = make(s, "Privacy")->addComponent<game::PrivacyPolicyHandler>();
    handler->_privacyPolicyButton = make(s, "PrivacyPolicyButton");
    handler->_privacyPolicyLink = make(s, "PrivacyPolicyLink");
    handler->_privacyPolicyPanel = make(s, "PrivacyPolicyPanel");
    // Link and panel start hidden, so each handler's effect can be seen: the button shows the
    // link, the link swaps itself and the button for the panel, and closing brings the button
    // back.
    handler->_privacyPolicyLink->setActive(false);
    handler->_privacyPolicyPanel->setActive(false);
  });
  handler->PrivacyPolicyButtonHandler();
  EXPECT_TRUE(handler->_privacyPolicyLink->activeSelf());

  handler->PrivacyPolicyLinkHandler();
  EXPECT_FALSE(handler->_privacyPolicyLink->activeSelf());
  EXPECT_FALSE(handler->_privacyPolicyButton->activeSelf());
  EXPECT_TRUE(handler->_privacyPolicyPanel->activeSelf());
  EXPECT_TRUE(game::PrivacyPolicyHandler::isPanelActive);
  EXPECT_EQ(ads.bannerHides(), 1);

  handler->PrivacyPolicyCloseButtonHandler();
  EXPECT_TRUE(handler->_privacyPolicyButton->activeSelf());
  EXPECT_FALSE(handler->_privacyPolicyPanel->activeSelf());
  // A running total: one hide from opening the panel and one more from closing it.
  EXPECT_EQ(ads.bannerHides(), 2);
  // A frame is a sixtieth of a second, so 114 frames stop just short of two seconds and the 12
  // below bring the total to 126, or 2.1 seconds.
  world->step(114);  // 1.9 s
  EXPECT_TRUE(game::PrivacyPolicyHandler::isPanelActive);
  world->step(12);
  EXPECT_FALSE(game::PrivacyPolicyHandler::isPanelActive);

  // Leaving the menu while the flag is up does not leave it up for good.
  handler->PrivacyPolicyLinkHandler();
  // Starts a new two-second wait. The scene changes long before it ends, so the flag can only have
  // dropped because the menu was left. The flag is static and would otherwise outlive its handler.
  handler->PrivacyPolicyCloseButtonHandler();
  addScene("Other");
  engine().loadScene("Other");
  step();
  EXPECT_FALSE(game::PrivacyPolicyHandler::isPanelActive);
}

}  // namespace
}  // namespace frontend_test
