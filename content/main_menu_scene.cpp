// The main menu (build index 0): wallet, play, the service buttons, bonus levels, the exit and
// privacy dialogs, the maker's promotion, the first-load bar and the consent dialog.
#include "content/frontend_scenes.hpp"
#include "content/menu_pieces.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/settings.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "frontend/bg_music.hpp"
#include "frontend/consent_script.hpp"
#include "frontend/loading_first_scene.hpp"
#include "frontend/main_menu.hpp"
#include "frontend/privacy_policy_handler.hpp"
#include "frontend/row_keys.hpp"
#include "services/custom_cross_promo.hpp"
#include "services/game_settings.hpp"
#include "services/image_container.hpp"
#include "services/image_scroller.hpp"
#include "services/json_d.hpp"
#include "services/json_interstitials.hpp"
#include "services/local_interstitial_call.hpp"

namespace content {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Scene;
using engine::Text;
using namespace widgets;
using namespace menu_pieces;

namespace {

// A picture button the feeds fill: an image, a button and an empty label.
GameObject* feedButton(float side) {
  GameObject* b = GameObject::create("FeedButton");
  engine::rectTransformOf(*b).place({0, 1}, {0, 0}, {side, side});
  b->addComponent<Image>();
  b->addComponent<Button>();
  label(b, "Text", "", {0.5f, 0.5f}, {0, 0}, {100, 30}, 14);
  return b;
}

// What the maker's promotion puts on the main menu: the more-games row in the ad icon panel,
// the local interstitial and the more-games (exit) screen, and a cross-promotion tile.
void buildPromotion(Scene& scene, GameObject* canvas, GameObject* adIconPanel, game::MainMenu* menu) {
  scene.createObject("FeedPictures")->addComponent<game::imageContainer>();
  scene.createObject("FeedExitPictures")->addComponent<game::imageContainerExit>();

  // Caption, icons and scrollbar stacked apart; the icons are as tall as the view they scroll in.
  constexpr float kIcon = 90;
  label(adIconPanel, "Title", "MORE GAMES", {0.5f, 1}, {0, -4}, {300, 22}, 18);
  // The feed readers wake with the scene, so the loading bar can see them get ready; only the
  // row they fill waits in the ad icon panel.
  auto* feed = object(canvas, "MoreGames")->addComponent<game::JSON_D>();
  feed->iconButtonTemplate = [] { return feedButton(kIcon); };
  GameObject* view = box(adIconPanel, "IconView", {0.5f, 0}, {0, 10}, {640, kIcon}, {0, 0, 0, 0.3f});
  GameObject* row = object(view, "IconRow");
  // The feed's icons take the free digits as they arrive.
  row->addComponent<game::RowKeys>()->keys = game::digitKeys(4, 9);
  engine::rectTransformOf(*row).place({0, 1}, {0, 0}, {640, kIcon});
  auto* layout = row->addComponent<engine::LayoutGroup>();
  layout->spacing = 12;
  auto* bar = image(adIconPanel, "IconBar", {0.5f, 0}, {0, 0}, {640, 8}, {1, 1, 1, 0.2f})
                  ->gameObject()
                  .addComponent<engine::Scrollbar>();
  auto* scroll = view->addComponent<engine::ScrollRect>();
  scroll->content = row;
  scroll->horizontalScrollbar = bar;
  auto* scroller = object(canvas, "Scroller")->addComponent<game::imageScroller>();
  scroller->content = row;
  scroller->horizontalScrollbar = bar;
  feed->horizontalScrollbar = bar;

  // The cross-promotion tile cycles the maker's other games; built before the full-screen
  // ads so that they cover it.
  // Its caption stands in until the first icon arrives.
  GameObject* tile =
      keyed(button(canvas, "CrossPromo", "MORE\nGAMES", {0, 0.5f}, {40, -20}, {160, 160}), engine::KeyCode::O);
  auto* promo = tile->addComponent<game::OrvikCrossPromoSystem::CustomCrossPromo>();
  promo->ApplicationPackage = engine::Settings::get("packageName");
  if (engine::Transform* caption = tile->transform().find("Text")) promo->placeholder = &caption->gameObject();
  bindClick(tile, promo, &game::OrvikCrossPromoSystem::CustomCrossPromo::onClick);

  // Child 0 is the local interstitial, child 1 the more-games screen with its "exit" button.
  GameObject* localAds = object(canvas, "LocalAds");
  GameObject* interstitial =
      modal(box(localAds, "InterstitialCanvas", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.9f}));
  engine::rectTransformOf(*interstitial).stretch();
  GameObject* pictures = object(interstitial, "Pictures");
  engine::rectTransformOf(*pictures).place({0.5f, 0.5f}, {0, 0}, {900, 500});
  pictures->addComponent<engine::LayoutGroup>();
  pictures->addComponent<game::RowKeys>()->keys = game::digitKeys(1, 9);
  bindClick(keyed(button(interstitial, "Close", "X", {1, 1}, {-50, -50}, {70, 70}), engine::KeyCode::Escape), feed,
            &game::JSON_D::OnCross);
  interstitial->setActive(false);
  feed->ourInterstitialAd = interstitial;

  GameObject* moreApps = modal(box(localAds, "MoreAppsCanvas", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.9f}));
  engine::rectTransformOf(*moreApps).stretch();
  GameObject* panel = object(moreApps, "Panel");
  label(panel, "Title", "MORE GAMES FROM US", {0.5f, 1}, {0, -80}, {700, 60}, 40);
  auto* interstitials = object(canvas, "Feeds")->addComponent<game::JSON_Interstitials>();
  interstitials->parentInterstitial = pictures;
  interstitials->interstitialButtonTemplate = [] { return feedButton(100); };
  for (int i = 0; i < 3; ++i) {
    GameObject* b = keyed(button(panel, "ExitPicture" + std::to_string(i + 1), "", {0.5f, 0.5f},
                                 {-320.0f + 320.0f * i, 20}, {280, 280}),
                          game::digitKeys(1, 3)[static_cast<size_t>(i)]);
    b->setActive(false);
    interstitials->ExitPanelBtns.push_back(b->getComponent<Button>());
  }
  GameObject* exit = keyed(button(panel, "exit", "EXIT GAME", {0.5f, 0}, {-150, 80}, {260, 70}), engine::KeyCode::X);
  keyed(button(panel, "Close", "BACK", {0.5f, 0}, {150, 80}, {260, 70}), engine::KeyCode::Escape)
      ->getComponent<Button>()
      ->onClick.addCall(menu, &game::MainMenu::DeactivateObject, engine::Ref<GameObject>(moreApps));
  moreApps->setActive(false);
  auto* local = localAds->addComponent<game::LocalInterstitialCall>();
  bindClick(exit, local, &game::LocalInterstitialCall::ApplicationQuit);
}

}  // namespace

void buildMainMenu(Scene& scene) {
  game::GameSettings::ensure();
  camera(scene, {0.12f, 0.16f, 0.28f, 1});

  GameObject* music = scene.createObject("BackgroundMusic");
  auto* musicSource = music->addComponent<engine::AudioSource>();
  musicSource->clip = sound("menu_music", 95.0f);
  musicSource->loop = true;
  musicSource->group = engine::SoundGroup::Music;
  musicSource->playOnAwake = true;
  music->addComponent<game::bgMusic>();

  GameObject* canvas = widgets::canvas(scene, "Canvas");
  auto* menu = screenController<game::MainMenu>(canvas, "MainMenuController");
  menu->backGorundMusic = music;

  // The main panel: everything the exit dialog hides.
  GameObject* mainPanel = object(canvas, "MainPanel");
  engine::rectTransformOf(*mainPanel).stretch();
  // Top to bottom: wallet and title, play, the more-games row, the service buttons; the
  // cross-promotion tile on the left and the bonus levels on the right, none over another.
  // The bottom 60 points belong to the ad banner.
  label(mainPanel, "Title", "METRO MORPH", {0.5f, 1}, {0, -40}, {800, 90}, 64);
  menu->coinsText = label(mainPanel, "CoinsText", "Your Coins : 0", {1, 1}, {-40, -30}, {260, 40}, 22);
  menu->coinsTextMain = walletBadge(mainPanel, "CoinsTextMain", "\t0", {0, 1}, {40, -30});
  bindClick(keyed(button(mainPanel, "Play", "PLAY", {0.5f, 0.5f}, {0, 150}, {300, 90}), engine::KeyCode::Return),
            menu, &game::MainMenu::btn_play);
  bindClick(keyed(button(mainPanel, "Classic", "CLASSIC MODE", {0.5f, 0.5f}, {0, 60}, {300, 70}), engine::KeyCode::C),
            menu, &game::MainMenu::begin);
  bindClick(keyed(button(mainPanel, "RobotWars", "ROBOT WARS", {0.5f, 0.5f}, {0, -30}, {300, 70}), engine::KeyCode::R),
            menu, &game::MainMenu::btn_robotLevels);
  bindClick(keyed(button(mainPanel, "RateUs", "RATE US", {0, 0}, {40, 80}, {180, 60}), engine::KeyCode::U), menu,
            &game::MainMenu::rate_us);
  bindClick(keyed(button(mainPanel, "MoreApps", "MORE GAMES", {0, 0}, {240, 80}, {180, 60}), engine::KeyCode::G), menu,
            &game::MainMenu::more_apps);
  bindClick(keyed(button(mainPanel, "Feedback", "FEEDBACK", {0, 0}, {440, 80}, {180, 60}), engine::KeyCode::F), menu,
            &game::MainMenu::sendfeedback);
  GameObject* freeCoins =
      keyed(button(mainPanel, "FreeCoins", "FREE COINS", {1, 1}, {-40, -80}, {220, 50}), engine::KeyCode::V);
  bindClick(freeCoins, menu, &game::MainMenu::ShowRewardedVideo);
  menu->RewardedVideoObjects = {freeCoins};

  // Bonus levels stay locked until "bonus_unlock" says otherwise.
  GameObject* bonus = object(mainPanel, "Bonus");
  engine::rectTransformOf(*bonus).place({1, 0.5f}, {-40, 20}, {240, 300});
  menu->BonusUnlockStuff =
      of(label(bonus, "BonusUnlockStuff", "Finish all 4 missions to unlock", {0.5f, 1}, {0, -10}, {240, 30}, 16));
  const int bonusLevels[] = {3, 7, 12};
  for (int i = 0; i < 3; ++i) {
    GameObject* b = keyed(button(bonus, "Bonus" + std::to_string(i + 1), "BONUS " + std::to_string(i + 1),
                                 {0.5f, 1}, {0, -50.0f - 80.0f * i}, {220, 70}),
                          static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + i));
    b->getComponent<Button>()->interactable = false;
    b->getComponent<Button>()->onClick.addCall(menu, &game::MainMenu::PlayBonus, bonusLevels[i]);
    lockOverlay(b, "Lock");
    menu->BonusLevels.push_back(b->getComponent<Button>());
  }

  GameObject* exitButton = keyed(button(mainPanel, "Exit", "EXIT", {1, 0}, {-40, 80}, {180, 60}), engine::KeyCode::X);

  // The exit dialog: the exit button opens it, "No" brings the menu back.
  GameObject* exitDialogue =
      menu_pieces::exitDialogue(canvas, menu, &game::MainMenu::btn_yes, &game::MainMenu::btn_no);
  menu->exitDialogue = exitDialogue;
  menu->UIobjects = {mainPanel};
  Button* exitPress = exitButton->getComponent<Button>();
  exitPress->onClick.addCall(menu, &game::MainMenu::Exit);
  exitPress->onClick.addCall(menu, &game::MainMenu::ActivateObject, engine::Ref<GameObject>(exitDialogue));
  exitPress->onClick.addCall(menu, &game::MainMenu::DeactivateObject, engine::Ref<GameObject>(mainPanel));

  // Privacy: button -> link -> in-game panel -> close.
  GameObject* privacy = object(canvas, "Privacy");
  auto* privacyHandler = privacy->addComponent<game::PrivacyPolicyHandler>();
  GameObject* privacyButton =
      keyed(button(canvas, "PrivacyPolicyButton", "PRIVACY", {0, 1}, {40, -100}, {160, 44}), engine::KeyCode::P);
  GameObject* privacyLink = keyed(
      button(canvas, "PrivacyPolicyLink", "Read our privacy policy", {0, 1}, {40, -150}, {280, 40}), engine::KeyCode::L);
  privacyLink->setActive(false);
  GameObject* privacyPanel = modal(box(canvas, "PrivacyPolicyPanel", {0.5f, 0.5f}, {0, 0}, {900, 560}, kPanel));
  label(privacyPanel, "Policy",
        "Privacy policy\n\nMetro Morph keeps your progress on this device only. Ads are served by our "
        "mediation partner, personalised only with your consent.",
        {0.5f, 0.5f}, {0, 40}, {820, 380}, 22);
  bindClick(keyed(button(privacyPanel, "Close", "CLOSE", {0.5f, 0}, {0, 60}, {200, 60}), engine::KeyCode::Escape),
            privacyHandler,
            &game::PrivacyPolicyHandler::PrivacyPolicyCloseButtonHandler);
  privacyPanel->setActive(false);
  privacyHandler->_privacyPolicyButton = privacyButton;
  privacyHandler->_privacyPolicyLink = privacyLink;
  privacyHandler->_privacyPolicyPanel = privacyPanel;
  bindClick(privacyButton, privacyHandler, &game::PrivacyPolicyHandler::PrivacyPolicyButtonHandler);
  bindClick(privacyLink, privacyHandler, &game::PrivacyPolicyHandler::PrivacyPolicyLinkHandler);

  GameObject* adIconPanel = object(canvas, "AdIconPanel");
  engine::rectTransformOf(*adIconPanel).place({0.5f, 0}, {0, 150}, {660, 130});
  adIconPanel->setActive(false);
  buildPromotion(scene, canvas, adIconPanel, menu);
  // The exit dialogue covers the privacy button and the promotion tile, and the more-games exit
  // screen (the local ads) covers it.
  if (engine::Transform* localAds = canvas->transform().find("LocalAds")) {
    // Taken out first, the dialogue leaves a gap below the local ads.
    const int at = localAds->siblingIndex() - (exitDialogue->transform().siblingIndex() < localAds->siblingIndex());
    exitDialogue->transform().setSiblingIndex(at);
  }

  // Built after the promotion, so that its tile cannot show through them.
  GameObject* loadingScreen = loadingOverlay(canvas, "LoadingScreen");
  menu->loadingScreen = loadingScreen;
  // First-load bar; the ad icon panel appears when it is full. The bar sits below the consent
  // dialog, so a first launch shows it filling while the dialog waits for an answer.
  GameObject* loadingPanel =
      modal(box(canvas, "LoadingPanel", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.05f, 0.06f, 0.1f, 1}));
  engine::rectTransformOf(*loadingPanel).stretch();
  label(loadingPanel, "Text", "METRO MORPH", {0.5f, 0.5f}, {0, 80}, {800, 90}, 64);
  label(loadingPanel, "Loading", "Loading...", {0.5f, 0.5f}, {0, -272}, {400, 30}, 20);
  Image* bar = image(loadingPanel, "LoadingBar", {0.5f, 0.5f}, {0, -240}, {700, 24}, menuButton().background);
  bar->type = Image::Type::Filled;
  bar->setFillAmount(0);
  // On its own object: the bar keeps filling behind a hidden panel on later visits.
  auto* loading = object(canvas, "FirstLoading")->addComponent<game::LoadingFirstScene>();
  loading->loadingbar = bar;
  loading->loadingPanel = loadingPanel;
  loading->AdIconPanel = adIconPanel;

  // The consent dialog sits over everything until it is answered; its dimmed backdrop catches
  // presses and keys, so the menu behind cannot be used before the answer (Enter is OK).
  GameObject* consent = object(canvas, "Consent");
  auto* consentScript = consent->addComponent<game::ConsentScript>();
  GameObject* dialog = box(canvas, "ConsentDialog", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.55f});
  engine::rectTransformOf(*dialog).stretch();
  dialog->getComponent<Image>()->modal = true;
  Image* dialogBg = image(dialog, "Background", {0.5f, 0.5f}, {0, 0}, {760, 420}, Color::white());
  GameObject* dialogBox = &dialogBg->gameObject();
  label(dialogBox, "Message",
        "We care about your privacy. Tap OK to allow our ad partner to show ads personalised for you.",
        {0.5f, 1}, {0, -110}, {680, 140}, 24);
  GameObject* ok = keyed(button(dialogBox, "OK", "OK", {0.5f, 0}, {-140, 70}, {220, 70}), engine::KeyCode::Return);
  GameObject* policy =
      keyed(button(dialogBox, "PrivacyPolicy", "PRIVACY POLICY", {0.5f, 0}, {140, 70}, {220, 70}), engine::KeyCode::P);
  bindClick(ok, consentScript, &game::ConsentScript::Yes);
  bindClick(policy, consentScript, &game::ConsentScript::openPrivacyPolicy);
  consentScript->dialog = dialog;
  consentScript->bg = dialogBg;
  consentScript->okButton = ok->getComponent<Image>();
  consentScript->privacyButton = policy->getComponent<Image>();
  consentScript->selectedBrand = game::brand::orvik;
  consentScript->privacyPolicyLink = std::vector<std::string>(11, engine::Settings::get("privacyUrl"));
  const auto artSet = [](Color tint) {
    return game::ConsentScript::ArtSet{solidSprite("consent_bg", 760, 420, tint),
                                       solidSprite("consent_ok", 220, 70, menuButton().background),
                                       solidSprite("consent_privacy", 220, 70, {0.7f, 0.7f, 0.75f, 1})};
  };
  consentScript->ownArt = artSet({0.1f, 0.14f, 0.25f, 1});
  consentScript->firstGroupArt = artSet({0.2f, 0.1f, 0.25f, 1});
  consentScript->secondGroupArt = artSet({0.1f, 0.25f, 0.15f, 1});
  consentScript->firstPartnerArt = artSet({0.25f, 0.15f, 0.1f, 1});
  consentScript->secondPartnerArt = artSet({0.15f, 0.15f, 0.15f, 1});
  dialog->setActive(false);
}

}  // namespace content
