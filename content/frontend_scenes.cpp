/*
 * Builds the front-end scenes in code: the main menu, vehicle carousel, mission and level screens,
 * loading scene, a menu that keeps its screens in one scene, and the briefings. The builders put
 * widgets on a canvas, hand pointers to them to a controller component, and tie button presses to
 * its methods by string name, so those strings have to match the component. Build order is drawing
 * order: what is built later on a canvas covers what came before. Several parts start hidden or
 * not pressable and wait for their component to open them. Moves between scenes go by build index
 * or scene name, so renumbering scenes means changing the numbers here.
 */
#include "content/frontend_scenes.hpp"

#include "content/menu_widgets.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/audio/audio.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/application.hpp"
#include "frontend/bg_music.hpp"
#include "services/custom_cross_promo.hpp"
#include "services/game_settings.hpp"
#include "services/image_container.hpp"
#include "services/image_scroller.hpp"
#include "services/json_d.hpp"
#include "services/json_interstitials.hpp"
#include "services/local_interstitial_call.hpp"
#include "frontend/car_buy.hpp"
#include "frontend/consent_script.hpp"
#include "frontend/level_info.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/loading_first_scene.hpp"
#include "frontend/loading_scene.hpp"
#include "frontend/main_menu.hpp"
#include "frontend/menus.hpp"
#include "frontend/mission_info.hpp"
#include "frontend/mission_selection.hpp"
#include "frontend/mission_story.hpp"
#include "frontend/name_number.hpp"
#include "frontend/player_index.hpp"
#include "frontend/player_selection.hpp"
#include "frontend/privacy_policy_handler.hpp"
#include "frontend/text_typing.hpp"
#include "state/constants.hpp"

namespace content {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Scene;
using engine::Text;
using engine::Vec2;
using engine::Vec3;
using namespace menu_widgets;

// The position in this list matters as well as the level: the level screen adds it to
// kFirstBriefingIndex to get the scene to load. Level 6 is at position 2, so its briefing is
// expected at kFirstBriefingIndex + 2, and the scenes have to be registered in this same order.
// The list is made on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<int>& briefingLevels() {
  static const std::vector<int> levels = {1, 2, 6, 9, 16, 17};
  return levels;
}

// buildBriefing reads the level back out of this name by skipping five characters, the length of
// "Story". Level 16 becomes "Story16" and is read back as 16; a longer or shorter prefix needs
// that count changed too.
std::string briefingSceneName(int level) { return "Story" + std::to_string(level); }

namespace {

const Color kPanel{0.08f, 0.1f, 0.16f, 0.92f};
const Color kButton{0.95f, 0.62f, 0.1f, 1};
// Partly see-through, so the caption of a locked button still shows, dimmed, under the overlay.
const Color kLocked{0.1f, 0.1f, 0.1f, 0.75f};

// Returns the object and not the camera component, because the briefing switches the whole object
// off and hangs a canvas under it. The camera stands at z -6, which puts the carousel's vehicles,
// at z 2, eight units in front of it.
GameObject* camera(Scene& scene, Color background) {
  GameObject* cam = scene.createObject("Main Camera");
  cam->setTag("MainCamera");
  auto* c = cam->addComponent<engine::Camera>();
  c->backgroundColor = background;
  cam->transform().setPosition({0, 1.5f, -6});
  return cam;
}

// Gets from a widget component, such as the Text that label() returns, to the object that holds
// it, for fields and calls that want the object.
GameObject* of(engine::Component* c) { return &c->gameObject(); }

// The menu sounds have no files yet; silent clips of their length stand in, so sources still
// play, time and record them.
engine::AudioClipPtr sound(const std::string& name, float seconds) {
  // Besides being returned, the clip is registered under its name, so code that looks clips up by
  // name can find it too.
  auto clip = engine::AudioClip::silent(name, seconds);
  engine::AudioClip::add(clip);
  return clip;
}

// The click every menu makes.
engine::AudioClipPtr clickSound() { return sound("ui_click", 0.08f); }

// Adds the lock overlay a locked button carries as a child.
GameObject* lockOverlay(GameObject* button, const std::string& name) {
  // The zero size has no effect of its own: stretch() then ties the rectangle to its parent's. The
  // full-screen panels in the builders below are made in the same two steps. The overlay is a
  // child of the button, so it moves and hides with it.
  GameObject* lock = box(button, name, {0.5f, 0.5f}, {0, 0}, {0, 0}, kLocked);
  engine::rectTransformOf(*lock).stretch();
  // Along the bottom edge, clear of the caption it locks.
  label(lock, "Icon", "LOCKED", {0.5f, 0}, {0, 4}, {120, 18}, 13);
  return lock;
}

// A bare coin count reads as a wallet beside a coin: a badge with a coin and the count label.
Text* walletBadge(GameObject* parent, const std::string& labelName, const std::string& text, Vec2 anchor,
                  Vec2 position) {
  GameObject* wallet = box(parent, "Wallet", anchor, position, {200, 50}, kPanel);
  GameObject* coin = box(wallet, "CoinIcon", {0, 0.5f}, {10, 0}, {34, 34}, kButton);
  label(coin, "Text", "$", {0.5f, 0.5f}, {0, 0}, {34, 34}, 22)->color = Color::black();
  Text* count = label(wallet, labelName, text, {0, 0.5f}, {56, 0}, {140, 40}, 24);
  count->alignment = engine::TextAnchor::MiddleLeft;
  // Just the number label is handed back, since that is the part a controller rewrites; the badge
  // and the coin stay as built.
  return count;
}

// A full-screen "Loading..." overlay, hidden until a screen starts a load.
GameObject* loadingOverlay(GameObject* canvas, const std::string& name) {
  GameObject* loading = box(canvas, name, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.9f});
  engine::rectTransformOf(*loading).stretch();
  label(loading, "Text", "Loading...", {0.5f, 0.5f}, {0, 0}, {400, 60}, 36);
  // Hidden after its children are in place. The caller has to keep the returned pointer in its
  // controller, which is how the overlay gets shown later.
  loading->setActive(false);
  return loading;
}

// A centred offer or question panel with its message, hidden until something opens it.
GameObject* offerPanel(GameObject* canvas, const std::string& name, const std::string& message, engine::Vec2 size) {
  GameObject* panel = box(canvas, name, {0.5f, 0.5f}, {0, 0}, size, kPanel);
  // The message is 40 narrower than the panel, which leaves 20 on either side: a panel 640 wide
  // gets a text 600 wide. Callers add the buttons themselves, near the bottom edge.
  label(panel, "Offer", message, {0.5f, 1}, {0, -60}, {size.x - 40, 80}, 26);
  panel->setActive(false);
  return panel;
}

// Centre x of item i of a row of `count` items `width` wide with `gap` between them, on a
// centre anchor: rows built this way stay on the screen and centred whatever their count.
float rowX(int i, int count, float width, float gap) {
  // Counts steps from the middle of the row. Four items 240 wide with a gap of 30 step by 270 and
  // land at -405, -135, 135 and 405; five of 200 with the same gap land at -460, -230, 0, 230 and
  // 460. The half is taken in floating point because an even count has its middle between two
  // items; whole-number division would push such a row off centre.
  return (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * (width + gap);
}

// A picture button the feeds fill: an image, a button and an empty label.
GameObject* feedButton() {
  // Handed over as a function, not as a finished object, so a feed reader can call it for as many
  // buttons as it needs. The button has no parent when it is returned; whoever calls this has to
  // put it in a row or panel.
  GameObject* b = GameObject::create("FeedButton");
  engine::rectTransformOf(*b).place({0, 1}, {0, 0}, {100, 100});
  b->addComponent<Image>();
  b->addComponent<Button>();
  label(b, "Text", "", {0.5f, 0.5f}, {0, 0}, {100, 30}, 14);
  return b;
}

// What the maker's promotion puts on the main menu: the more-games row in the ad icon panel,
// the local interstitial and the more-games (exit) screen, and a cross-promotion tile.
void buildPromotion(Scene& scene, GameObject* canvas, GameObject* adIconPanel, game::MainMenu* menu) {
  // The menu has to exist before this runs, since the BACK button of the more-games screen calls
  // it. The ad icon panel may still be inactive: it receives the title, the picture row and the
  // bar, while the components that do the work are put on objects of the canvas.
  scene.createObject("FeedPictures")->addComponent<game::imageContainer>();
  scene.createObject("FeedExitPictures")->addComponent<game::imageContainerExit>();

  label(adIconPanel, "Title", "MORE GAMES", {0.5f, 1}, {0, -4}, {300, 22}, 18);
  // The feed readers wake with the scene, so the loading bar can see them get ready; only the
  // row they fill waits in the ad icon panel.
  auto* feed = object(canvas, "MoreGames")->addComponent<game::JSON_D>();
  feed->iconButtonTemplate = feedButton;
  GameObject* view = box(adIconPanel, "IconView", {0.5f, 0}, {0, 10}, {640, 70}, {0, 0, 0, 0.3f});
  GameObject* row = object(view, "IconRow");
  // The row starts out exactly as large as the view that frames it. It is the part that scrolls,
  // and the same row is given to the scroll rectangle and to the image scroller.
  engine::rectTransformOf(*row).place({0, 1}, {0, 0}, {640, 70});
  auto* layout = row->addComponent<engine::LayoutGroup>();
  layout->spacing = 12;
  auto* bar = image(adIconPanel, "IconBar", {0.5f, 0}, {0, 0}, {640, 8}, {1, 1, 1, 0.2f})
                  ->gameObject()
                  .addComponent<engine::Scrollbar>();
  // One scrollbar is shared by three components: this scroll rectangle, the image scroller and the
  // feed reader. A change to how one of them moves the bar is therefore seen by the other two.
  auto* scroll = view->addComponent<engine::ScrollRect>();
  scroll->content = row;
  scroll->horizontalScrollbar = bar;
  auto* scroller = object(canvas, "Scroller")->addComponent<game::imageScroller>();
  scroller->content = row;
  scroller->horizontalScrollbar = bar;
  feed->horizontalScrollbar = bar;

  // The cross-promotion tile cycles the maker's other games; built before the full-screen
  // ads so that they cover it.
  GameObject* tile = button(canvas, "CrossPromo", "", {0, 0.5f}, {40, -20}, {160, 160});
  auto* promo = tile->addComponent<game::OrvikCrossPromoSystem::CustomCrossPromo>();
  promo->ApplicationPackage = engine::Settings::get("packageName");
  bind(tile, promo, "onClick");

  // Child 0 is the local interstitial, child 1 the more-games screen with its "exit" button.
  GameObject* localAds = object(canvas, "LocalAds");
  GameObject* interstitial = box(localAds, "InterstitialCanvas", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.9f});
  engine::rectTransformOf(*interstitial).stretch();
  GameObject* pictures = object(interstitial, "Pictures");
  engine::rectTransformOf(*pictures).place({0.5f, 0.5f}, {0, 0}, {900, 500});
  pictures->addComponent<engine::LayoutGroup>();
  // Two components share this overlay. The feed reader holds the overlay itself and answers its
  // close button, while JSON_Interstitials, created below, receives the inner "Pictures" object as
  // the parent for its buttons.
  bind(button(interstitial, "Close", "X", {1, 1}, {-50, -50}, {70, 70}), feed, "OnCross");
  interstitial->setActive(false);
  feed->ourInterstitialAd = interstitial;

  GameObject* moreApps = box(localAds, "MoreAppsCanvas", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.9f});
  engine::rectTransformOf(*moreApps).stretch();
  GameObject* panel = object(moreApps, "Panel");
  label(panel, "Title", "MORE GAMES FROM US", {0.5f, 1}, {0, -80}, {700, 60}, 40);
  auto* interstitials = object(canvas, "Feeds")->addComponent<game::JSON_Interstitials>();
  interstitials->parentInterstitial = pictures;
  interstitials->interstitialButtonTemplate = feedButton;
  for (int i = 0; i < 3; ++i) {
    // The three pictures stand at x -320, 0 and 320; being 280 wide, they leave 40 between them.
    // They start hidden, and their order in ExitPanelBtns is left to right.
    GameObject* b = button(panel, "ExitPicture" + std::to_string(i + 1), "", {0.5f, 0.5f},
                           {-320.0f + 320.0f * i, 20}, {280, 280});
    b->setActive(false);
    interstitials->ExitPanelBtns.push_back(b->getComponent<Button>());
  }
  GameObject* exit = button(panel, "exit", "EXIT GAME", {0.5f, 0}, {-150, 80}, {260, 70});
  button(panel, "Close", "BACK", {0.5f, 0}, {150, 80}, {260, 70})
      ->getComponent<Button>()
      ->onClick.addCall(menu, "DeactivateObject", engine::Ref<GameObject>(moreApps));
  moreApps->setActive(false);
  // Added to the parent of the two screens once both exist and are hidden. The EXIT GAME button
  // was made earlier but can be bound only now, because the component that answers it did not
  // exist before.
  auto* local = localAds->addComponent<game::LocalInterstitialCall>();
  bind(exit, local, "ApplicationQuit");

}

}  // namespace

// ------------------------------------------------------------------ main menu (build index 0)

void buildMainMenu(Scene& scene) {
  game::GameSettings::ensure();
  camera(scene, {0.12f, 0.16f, 0.28f, 1});

  GameObject* music = scene.createObject("BackgroundMusic");
  auto* musicSource = music->addComponent<engine::AudioSource>();
  musicSource->clip = sound("menu_music", 95.0f);
  musicSource->loop = true;
  musicSource->playOnAwake = true;
  music->addComponent<game::bgMusic>();

  GameObject* canvas = menu_widgets::canvas(scene, "Canvas");
  GameObject* controller = object(canvas, "MainMenuController");
  // The audio source goes on before the controller, so it is already there when the controller is
  // added to the same object. The other screens with a sound source keep this order.
  controller->addComponent<engine::AudioSource>();
  auto* menu = controller->addComponent<game::MainMenu>();
  menu->buttonSound = clickSound();
  menu->backGorundMusic = music;

  // The main panel: everything the exit dialog hides.
  GameObject* mainPanel = object(canvas, "MainPanel");
  // Stretched over the canvas so that widgets anchored to the panel's corners land at the corners
  // of the screen. What is built on the canvas instead, such as the privacy button and the
  // cross-promotion tile, is not hidden along with this panel.
  engine::rectTransformOf(*mainPanel).stretch();
  // Top to bottom: wallet and title, play, the more-games row, the service buttons; the
  // cross-promotion tile on the left and the bonus levels on the right, none over another.
  // The bottom 60 points belong to the ad banner.
  label(mainPanel, "Title", "METRO MORPH", {0.5f, 1}, {0, -40}, {800, 90}, 64);
  menu->coinsText = label(mainPanel, "CoinsText", "Your Coins : 0", {1, 1}, {-40, -30}, {260, 40}, 22);
  menu->coinsTextMain = walletBadge(mainPanel, "CoinsTextMain", "\t0", {0, 1}, {40, -30});
  bind(button(mainPanel, "Play", "PLAY", {0.5f, 0.5f}, {0, 110}, {300, 90}), menu, "btn_play");
  bind(button(mainPanel, "Classic", "CLASSIC MODE", {0.5f, 0.5f}, {0, 20}, {300, 70}), menu, "begin");
  bind(button(mainPanel, "RateUs", "RATE US", {0, 0}, {40, 80}, {180, 60}), menu, "rate_us");
  bind(button(mainPanel, "MoreApps", "MORE GAMES", {0, 0}, {240, 80}, {180, 60}), menu, "more_apps");
  bind(button(mainPanel, "Feedback", "FEEDBACK", {0, 0}, {440, 80}, {180, 60}), menu, "sendfeedback");
  GameObject* freeCoins = button(mainPanel, "FreeCoins", "FREE COINS", {1, 1}, {-40, -80}, {220, 50});
  bind(freeCoins, menu, "ShowRewardedVideo");
  menu->RewardedVideoObjects = {freeCoins};

  // Bonus levels stay locked until "bonus_unlock" says otherwise.
  GameObject* bonus = object(mainPanel, "Bonus");
  engine::rectTransformOf(*bonus).place({1, 0.5f}, {-40, 20}, {240, 300});
  menu->BonusUnlockStuff = of(label(bonus, "BonusUnlockStuff", "Bonus levels: coming soon", {0.5f, 1}, {0, -10},
                                 {240, 30}, 16));
  // These are the values passed to PlayBonus, in button order: BONUS 1 plays 3, BONUS 2 plays 7
  // and BONUS 3 plays 12. The value is stored with the click when the menu is built, so the
  // button's caption and its level are linked by this array alone.
  const int bonusLevels[] = {3, 7, 12};
  for (int i = 0; i < 3; ++i) {
    GameObject* b = button(bonus, "Bonus" + std::to_string(i + 1), "BONUS " + std::to_string(i + 1), {0.5f, 1},
                           {0, -50.0f - 80.0f * i}, {220, 70});
    // A locked button is held back twice: it does not accept presses, and the overlay marks it as
    // locked. Whatever opens it has to undo both. The mission and level buttons of the other
    // screens start the same way.
    b->getComponent<Button>()->interactable = false;
    b->getComponent<Button>()->onClick.addCall(menu, "PlayBonus", bonusLevels[i]);
    lockOverlay(b, "Lock");
    menu->BonusLevels.push_back(b->getComponent<Button>());
  }

  GameObject* exitButton = button(mainPanel, "Exit", "EXIT", {1, 0}, {-40, 80}, {180, 60});

  // The exit dialog: the exit button opens it, "No" brings the menu back.
  GameObject* exitDialogue = box(canvas, "ExitDialogue", {0.5f, 0.5f}, {0, 0}, {600, 300}, kPanel);
  label(exitDialogue, "Question", "Do you really want to quit?", {0.5f, 1}, {0, -60}, {560, 50}, 28);
  bind(button(exitDialogue, "Yes", "YES", {0.5f, 0}, {-120, 70}, {180, 70}), menu, "btn_yes");
  bind(button(exitDialogue, "No", "NO", {0.5f, 0}, {120, 70}, {180, 70}), menu, "btn_no");
  exitDialogue->setActive(false);
  menu->exitDialogue = exitDialogue;
  menu->UIobjects = {mainPanel};
  Button* exitPress = exitButton->getComponent<Button>();
  // One press makes three calls, in the order they are added: the menu is told, the dialog is
  // shown, then the main panel is hidden. They are added here and not where the button is made
  // because the second one needs the finished dialog.
  exitPress->onClick.addCall(menu, "Exit");
  exitPress->onClick.addCall(menu, "ActivateObject", engine::Ref<GameObject>(exitDialogue));
  exitPress->onClick.addCall(menu, "DeactivateObject", engine::Ref<GameObject>(mainPanel));

  // Privacy: button -> link -> in-game panel -> close.
  GameObject* privacy = object(canvas, "Privacy");
  // The handler sits on an object of its own, apart from the button, link and panel it is given,
  // so hiding one of those does not switch the handler off. It comes first because the close
  // button inside the panel is bound to it.
  auto* privacyHandler = privacy->addComponent<game::PrivacyPolicyHandler>();
  GameObject* privacyButton = button(canvas, "PrivacyPolicyButton", "PRIVACY", {0, 1}, {40, -100}, {160, 44});
  GameObject* privacyLink = button(canvas, "PrivacyPolicyLink", "Read our privacy policy", {0, 1}, {40, -150},
                                   {280, 40});
  privacyLink->setActive(false);
  GameObject* privacyPanel = box(canvas, "PrivacyPolicyPanel", {0.5f, 0.5f}, {0, 0}, {900, 560}, kPanel);
  label(privacyPanel, "Policy",
        "Privacy policy\n\nMetro Morph keeps your progress on this device only. Ads are served by our "
        "mediation partner, personalised only with your consent.",
        {0.5f, 0.5f}, {0, 40}, {820, 380}, 22);
  bind(button(privacyPanel, "Close", "CLOSE", {0.5f, 0}, {0, 60}, {200, 60}), privacyHandler,
       "PrivacyPolicyCloseButtonHandler");
  privacyPanel->setActive(false);
  privacyHandler->_privacyPolicyButton = privacyButton;
  privacyHandler->_privacyPolicyLink = privacyLink;
  privacyHandler->_privacyPolicyPanel = privacyPanel;
  bind(privacyButton, privacyHandler, "PrivacyPolicyButtonHandler");
  bind(privacyLink, privacyHandler, "PrivacyPolicyLinkHandler");

  GameObject* adIconPanel = object(canvas, "AdIconPanel");
  // The service buttons start 80 above the bottom edge and are 60 high, so they end at 140;
  // starting at 160 keeps this panel clear of them. Its width of 660 leaves 10 on either side of
  // the 640-wide picture row.
  engine::rectTransformOf(*adIconPanel).place({0.5f, 0}, {0, 160}, {660, 110});
  adIconPanel->setActive(false);
  buildPromotion(scene, canvas, adIconPanel, menu);

  // Built after the promotion, so that its tile cannot show through them.
  GameObject* loadingScreen = loadingOverlay(canvas, "LoadingScreen");
  // This overlay is for loads the menu starts itself. The opaque panel built next is a separate
  // one, for the bar shown when the scene first opens, and belongs to LoadingFirstScene.
  menu->loadingScreen = loadingScreen;
  // First-load bar; the ad icon panel appears when it is full. The bar sits below the consent
  // dialog, so a first launch shows it filling while the dialog waits for an answer.
  GameObject* loadingPanel = box(canvas, "LoadingPanel", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.05f, 0.06f, 0.1f, 1});
  engine::rectTransformOf(*loadingPanel).stretch();
  label(loadingPanel, "Text", "METRO MORPH", {0.5f, 0.5f}, {0, 80}, {800, 90}, 64);
  label(loadingPanel, "Loading", "Loading...", {0.5f, 0.5f}, {0, -272}, {400, 30}, 20);
  // The consent box is 420 high and centred, so it ends at -210. The bar, 24 high around -240,
  // begins at -228, which leaves it visible 18 below the box; a taller box or a higher bar would
  // bring them together.
  Image* bar = image(loadingPanel, "LoadingBar", {0.5f, 0.5f}, {0, -240}, {700, 24}, kButton);
  // The bar grows by its fill fraction, from 0 to 1, while its rectangle stays 700 wide. It starts
  // empty so that nothing shows before the first progress is reported.
  bar->type = Image::Type::Filled;
  bar->setFillAmount(0);
  // On its own object: the bar keeps filling behind a hidden panel on later visits.
  auto* loading = object(canvas, "FirstLoading")->addComponent<game::LoadingFirstScene>();
  loading->loadingbar = bar;
  loading->loadingPanel = loadingPanel;
  loading->AdIconPanel = adIconPanel;

  // The consent dialog sits over everything until it is answered; its dimmed backdrop catches
  // presses, so the menu behind cannot be used before the answer.
  GameObject* consent = object(canvas, "Consent");
  // Kept off the dialog object, which is switched off at the end of this function; the script
  // would be switched off with it. The dialog has to remain the last thing built on the canvas, or
  // later widgets would lie over it and take presses.
  auto* consentScript = consent->addComponent<game::ConsentScript>();
  GameObject* dialog = box(canvas, "ConsentDialog", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.55f});
  engine::rectTransformOf(*dialog).stretch();
  Image* dialogBg = image(dialog, "Background", {0.5f, 0.5f}, {0, 0}, {760, 420}, Color::white());
  GameObject* dialogBox = &dialogBg->gameObject();
  label(dialogBox, "Message",
        "We care about your privacy. Tap OK to allow our ad partner to show ads personalised for you.",
        {0.5f, 1}, {0, -110}, {680, 140}, 24);
  GameObject* ok = button(dialogBox, "OK", "OK", {0.5f, 0}, {-140, 70}, {220, 70});
  GameObject* policy = button(dialogBox, "PrivacyPolicy", "PRIVACY POLICY", {0.5f, 0}, {140, 70}, {220, 70});
  bind(ok, consentScript, "Yes");
  bind(policy, consentScript, "openPrivacyPolicy");
  consentScript->dialog = dialog;
  consentScript->bg = dialogBg;
  consentScript->okButton = ok->getComponent<Image>();
  consentScript->privacyButton = policy->getComponent<Image>();
  consentScript->selectedBrand = game::brand::orvik;
  // Fills the list with eleven copies of one address, so whichever entry the script picks opens
  // the same policy. The address is read from the settings here, once, when the menu is built.
  consentScript->privacyPolicyLink = std::vector<std::string>(11, engine::Settings::get("privacyUrl"));
  // The members are filled in order: background, OK button, privacy button. The picture sizes
  // repeat those of the widgets made above, 760 by 420 and 220 by 70, so resizing a widget means
  // changing the size here as well. The five sets differ in the background tint alone.
  const auto artSet = [](Color tint) {
    return game::ConsentScript::ArtSet{solidSprite("consent_bg", 760, 420, tint),
                                       solidSprite("consent_ok", 220, 70, kButton),
                                       solidSprite("consent_privacy", 220, 70, {0.7f, 0.7f, 0.75f, 1})};
  };
  consentScript->ownArt = artSet({0.1f, 0.14f, 0.25f, 1});
  consentScript->firstGroupArt = artSet({0.2f, 0.1f, 0.25f, 1});
  consentScript->secondGroupArt = artSet({0.1f, 0.25f, 0.15f, 1});
  consentScript->firstPartnerArt = artSet({0.25f, 0.15f, 0.1f, 1});
  consentScript->secondPartnerArt = artSet({0.15f, 0.15f, 0.15f, 1});
  dialog->setActive(false);
}

// ------------------------------------------------------------------ vehicle carousel (build index 1)

void buildVehicleCarousel(Scene& scene) {
  camera(scene, {0.2f, 0.22f, 0.3f, 1});
  GameObject* stage = scene.createObject("Showroom");
  GameObject* canvas = menu_widgets::canvas(scene, "Canvas");
  GameObject* controller = object(canvas, "PlayerSelectionController");
  controller->addComponent<engine::AudioSource>();
  auto* carousel = controller->addComponent<game::PlayerSelection>();
  carousel->buttonSound = clickSound();

  const char* names[] = {"Street Flyer", "Sky Cruiser", "Thunder Wing"};
  const char* features[] = {"Speed 3  Armour 2  Flight 3", "Speed 4  Armour 3  Flight 4",
                            "Speed 5  Armour 4  Flight 5"};
  // Prices, Players and Features are read side by side: entry i of each list belongs to vehicle i.
  // The name and feature arrays hold three entries, so kVehicleCount must not go above three
  // unless they grow with it.
  carousel->prices = {0, 250, 750};
  for (int i = 0; i < kVehicleCount; ++i) {
    GameObject* vehicle = scene.createObject("Vehicle" + std::to_string(i + 1));
    // The vehicles all get the same position under the stage, and their feature panels share one
    // place on the canvas too. None is hidden here, so it is up to the carousel to show one pair
    // at a time. Passing false keeps the local placement when the parent is set, and the next
    // lines then give it in the stage's own terms.
    vehicle->transform().setParent(&stage->transform(), false);
    // In the middle of the view, turned to show its side, clear of the buttons below.
    vehicle->transform().setLocalPosition({0, 1.1f, 2});
    vehicle->transform().setLocalEulerAngles({0, 35, 0});
    vehicle->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(2, 1, 4), kVehicleColours[i]);
    carousel->Players.push_back(vehicle);
    GameObject* feature = box(canvas, "Features" + std::to_string(i + 1), {0.5f, 1}, {0, -110}, {420, 130}, kPanel);
    label(feature, "Name", names[i], {0.5f, 1}, {0, -14}, {400, 40}, 28);
    label(feature, "Stats", features[i], {0.5f, 0}, {0, 16}, {400, 40}, 20);
    carousel->Features.push_back(feature);
  }

  GameObject* left = button(canvas, "Left", "<", {0.5f, 0.5f}, {-420, 0}, {90, 90});
  GameObject* right = button(canvas, "Right", ">", {0.5f, 0.5f}, {420, 0}, {90, 90});
  // Both arrows call one method and differ in the word they pass, so the words have to match what
  // SelectionBtn compares against. They are wrapped as std::string so that the stored argument is
  // a string and not a bare character pointer.
  left->getComponent<Button>()->onClick.addCall(carousel, "SelectionBtn", std::string("left"));
  right->getComponent<Button>()->onClick.addCall(carousel, "SelectionBtn", std::string("right"));
  carousel->leftBtn = left;
  carousel->rightBtn = right;
  GameObject* buy = button(canvas, "Buy", "BUY", {0.5f, 0}, {-150, 80}, {240, 80});
  bind(buy, carousel, "BuyButton");
  carousel->BuyBtn = buy->getComponent<Button>();
  // The buy button starts 80 above the edge and is 80 high, so it ends at 160; the price text
  // begins at 165, just above it.
  carousel->buyText = label(canvas, "BuyText", "Free", {0.5f, 0}, {-150, 165}, {240, 40}, 26);
  GameObject* select = button(canvas, "Select", "SELECT", {0.5f, 0}, {150, 80}, {240, 80});
  // The mission screen is the next scene in build order.
  select->getComponent<Button>()->onClick.addCall(carousel, "ChangeScene", 2);
  carousel->SelectBtn = select->getComponent<Button>();
  carousel->coins = walletBadge(canvas, "Coins", "0", {1, 1}, {-40, -30});
  label(canvas, "Title", "CHOOSE YOUR VEHICLE", {0.5f, 1}, {0, -30}, {600, 60}, 40);
  GameObject* back = button(canvas, "Back", "BACK", {0, 1}, {40, -30}, {160, 60});
  back->getComponent<Button>()->onClick.addCall(carousel, "ChangeScene", 0);

  GameObject* earn = button(canvas, "EarnCoins", "GET COINS", {1, 1}, {-40, -90}, {200, 50});
  bind(earn, carousel, "EarnCoins");
  // The amount is taken from the carousel's own field, so the offer names the number the component
  // holds. The text is put together once, here: changing the field afterwards does not change the
  // panel.
  GameObject* earnPanel =
      offerPanel(canvas, "EarnCoinPanel",
                 "Watch a video and earn " + std::to_string(carousel->freeCoinsOnVideo) + " coins", {640, 340});
  bind(button(earnPanel, "Watch", "WATCH", {0.5f, 0}, {-130, 70}, {220, 70}), carousel, "ShowRewardedVideo");
  button(earnPanel, "Close", "CLOSE", {0.5f, 0}, {130, 70}, {220, 70})
      ->getComponent<Button>()
      ->onClick.addCall(carousel, "DeactivateObject", engine::Ref<GameObject>(earnPanel));
  carousel->EarnCoinPanel = earnPanel;
}

// ------------------------------------------------------------------ mission screen (build index 2)

void buildMissionScreen(Scene& scene) {
  camera(scene, {0.1f, 0.12f, 0.2f, 1});
  GameObject* canvas = menu_widgets::canvas(scene, "Canvas");
  GameObject* controller = object(canvas, "MissionSelectionController");
  controller->addComponent<engine::AudioSource>();
  auto* screen = controller->addComponent<game::MissionSelection>();
  screen->buttonSound = clickSound();
  // Has to be set before the unlock panel is made further down, because the question on that panel
  // is built from this value.
  screen->unlockLevelsPrice = 5000;

  // The background, the mission row and the button layer are kept as three separate groups, handed
  // to the screen at the end so it can show or hide them one by one. The background is opaque and
  // fills the screen, so it has to be built first, behind the other two.
  GameObject* bg = box(canvas, "Background", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.1f, 0.12f, 0.2f, 1});
  engine::rectTransformOf(*bg).stretch();
  label(bg, "Title", "CHOOSE A MISSION", {0.5f, 1}, {0, -100}, {700, 70}, 48);
  GameObject* scroll = object(canvas, "Scroll");
  // Wide enough for the whole row: four cards of 240 and three gaps of 30 take 1050 of the 1100.
  // Despite the name, no scrolling component is added.
  engine::rectTransformOf(*scroll).place({0.5f, 0.5f}, {0, 0}, {1100, 260});
  const char* titles[] = {"The Club", "The Sea Port", "Iron Fists", "Skyline"};
  for (int m = 1; m <= 4; ++m) {
    // The name does two jobs: it names the button object and it is the argument the press sends,
    // "Mission3" for the third card. Changing its form changes what ChangeScene receives. The
    // level screen does the same with "Level" and its number.
    const std::string name = "Mission" + std::to_string(m);
    GameObject* b = button(scroll, name, std::string("MISSION ") + std::to_string(m) + "\n" + titles[m - 1],
                           {0.5f, 0.5f}, {rowX(m - 1, 4, 240, 30), 0}, {240, 240});
    b->getComponent<Button>()->interactable = false;
    b->getComponent<Button>()->onClick.addCall(screen, "ChangeScene", name);
    lockOverlay(b, "Lock");
    screen->levelsContent.push_back(b->getComponent<Button>());
  }
  GameObject* btns = object(canvas, "Buttons");
  engine::rectTransformOf(*btns).stretch();
  bind(button(btns, "Back", "BACK", {0, 1}, {40, -30}, {160, 60}), screen, "OnBtnBack");
  screen->coinsText = label(btns, "CoinsText", "Your Coins : 0", {1, 1}, {-40, -30}, {260, 40}, 22);
  GameObject* freeCoins = button(btns, "FreeCoins", "FREE COINS", {1, 1}, {-40, -80}, {220, 50});
  bind(freeCoins, screen, "ShowRewardedVideo");
  screen->RewardedVideoObjects = {freeCoins};

  GameObject* unlockPanel =
      offerPanel(canvas, "UnlockAllPanel",
                 "Unlock every mission and level for " + std::to_string(screen->unlockLevelsPrice) + " coins?",
                 {640, 320});
  GameObject* confirm = button(unlockPanel, "Confirm", "UNLOCK", {0.5f, 0}, {-130, 70}, {220, 70});
  // The unlock is called first and the panel is closed right after it, whatever the outcome, so
  // the panel itself cannot report that there were too few coins.
  confirm->getComponent<Button>()->onClick.addCall(screen, "UnlockLevels");
  confirm->getComponent<Button>()->onClick.addCall(screen, "DeactivateObject", engine::Ref<GameObject>(unlockPanel));
  button(unlockPanel, "Cancel", "CANCEL", {0.5f, 0}, {130, 70}, {220, 70})
      ->getComponent<Button>()
      ->onClick.addCall(screen, "DeactivateObject", engine::Ref<GameObject>(unlockPanel));
  // The screen gets both buttons: this one, inside the panel, which confirms the purchase, and the
  // one on the main layer, which merely opens the panel.
  screen->unLockLevelPanelBtn = confirm->getComponent<Button>();
  GameObject* unlockAll = button(btns, "UnlockAll", "UNLOCK ALL", {0.5f, 0}, {0, 80}, {260, 70});
  unlockAll->getComponent<Button>()->onClick.addCall(screen, "ActivateObject", engine::Ref<GameObject>(unlockPanel));
  screen->unLockLevelMainBtn = unlockAll->getComponent<Button>();

  screen->loading = loadingOverlay(canvas, "Loading");
  screen->bg = bg;
  screen->scroll = scroll;
  screen->btns = btns;
}

// ------------------------------------------------------------------ level screen (build index 3)

void buildLevelScreen(Scene& scene) {
  camera(scene, {0.1f, 0.12f, 0.2f, 1});
  GameObject* canvas = menu_widgets::canvas(scene, "Canvas");
  GameObject* controller = object(canvas, "LevelSelectionController");
  controller->addComponent<engine::AudioSource>();
  auto* screen = controller->addComponent<game::LevelSelection>();
  screen->buttonSound = clickSound();

  // The mission is a static left by the mission screen. When none has been chosen it may still be
  // 0, and the lower bound turns that into mission 1. It is read once, while the scene is built,
  // and fixes both the title and which levels get a briefing button.
  const int mission = std::max(1, game::MissionSelection::MissionSelect);
  label(canvas, "Title", "MISSION " + std::to_string(mission) + ": CHOOSE A LEVEL", {0.5f, 1}, {0, -70},
        {800, 70}, 44);
  for (int k = 1; k <= 5; ++k) {
    const std::string name = "Level" + std::to_string(k);
    const float x = rowX(k - 1, 5, 200, 30);
    GameObject* b = button(canvas, name, "LEVEL " + std::to_string(k), {0.5f, 0.5f}, {x, 40}, {200, 200});
    b->getComponent<Button>()->interactable = false;
    b->getComponent<Button>()->onClick.addCall(screen, "OnBtnLevel", name);
    lockOverlay(b, "Lock");
    image(b, "LockMark", {1, 1}, {-20, -20}, {30, 30}, {0.9f, 0.2f, 0.2f, 1});
    screen->levelsContent.push_back(b->getComponent<Button>());

    // Levels with a briefing offer it beside their button.
    const int level = game::globalLevel(mission, k);
    // Looks for the level's place in the briefing list, because the scene index depends on the
    // place and not on the level number. If globalLevel gives 9, i is 3 and the press loads
    // kFirstBriefingIndex + 3. The list has no duplicates, so a level gets one briefing button at
    // most; a level that is not listed gets none.
    for (size_t i = 0; i < briefingLevels().size(); ++i) {
      if (briefingLevels()[i] != level) continue;
      // The level button is 200 high around y 40 and so reaches down to -60. The briefing button,
      // 50 high around -100, begins at -75, which leaves 15 between them.
      GameObject* story =
          button(canvas, "Briefing" + std::to_string(k), "BRIEFING", {0.5f, 0.5f}, {x, -100}, {180, 50});
      story->getComponent<Button>()->onClick.addCall(screen, "SceneChange", kFirstBriefingIndex + static_cast<int>(i));
    }
  }
  bind(button(canvas, "Back", "BACK", {0, 1}, {40, -30}, {160, 60}), screen, "OnBtnBack");

  GameObject* watchPanel =
      offerPanel(canvas, "WatchVideoPanel", "Watch a video to open the next level", {640, 320});
  GameObject* watch = button(watchPanel, "Watch", "WATCH", {0.5f, 0}, {-130, 70}, {220, 70});
  bind(watch, screen, "ShowRewardedVideo");
  button(watchPanel, "Close", "CLOSE", {0.5f, 0}, {130, 70}, {220, 70})
      ->getComponent<Button>()
      ->onClick.addListener([panel = engine::Ref<GameObject>(watchPanel)] {
        // The listener holds a reference that can be tested, and checks it before use in case the
        // panel has been destroyed by the time of the press.
        if (panel) panel->setActive(false);
      });
  screen->watchVideoPanel = watchPanel;
  GameObject* unlockLevel = button(canvas, "UnlockLevel", "UNLOCK A LEVEL", {0.5f, 0}, {0, 80}, {280, 70});
  // Opens the offer without going through the screen component. The component is reached only when
  // WATCH is pressed inside the panel.
  unlockLevel->getComponent<Button>()->onClick.addListener([panel = engine::Ref<GameObject>(watchPanel)] {
    if (panel) panel->setActive(true);
  });
  screen->unlockLevelBtn = unlockLevel;

  screen->loading = loadingOverlay(canvas, "Loading");
}

// ------------------------------------------------------------------ "LoadingScene" (build index 4)

void buildLoadingScene(Scene& scene) {
  camera(scene, {0, 0, 0, 1});
  GameObject* canvas = menu_widgets::canvas(scene, "Canvas");
  GameObject* art = box(canvas, "Artwork", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.05f, 0.06f, 0.1f, 1});
  engine::rectTransformOf(*art).stretch();
  label(art, "Text", "Loading...", {0.5f, 0.5f}, {0, 0}, {500, 70}, 44);
  label(art, "Tip", "Tip: spread your wings over the traffic jams.", {0.5f, 0}, {0, 80}, {900, 40}, 22);
  // The loader is given nothing here, neither a target scene nor the text above, so it has to find
  // out by itself what to load.
  scene.createObject("Loader")->addComponent<game::loadingScene>();
}

// ------------------------------------------------------------------ single-scene menu ("levelSelection")

void buildSingleSceneMenu(Scene& scene) {
  camera(scene, {0.14f, 0.12f, 0.22f, 1});
  // The screens of this menu live on one canvas and are changed by switching panels on and off,
  // not by loading scenes. The title page has no panel of its own: its widgets lie directly on the
  // canvas, and the opaque full-screen panels built after it cover them.
  GameObject* canvas = menu_widgets::canvas(scene, "Canvas");
  GameObject* menusObject = object(canvas, "Menus");
  auto* click = menusObject->addComponent<engine::AudioSource>();
  // Unlike the other screens, where the controller receives a clip, this menu receives the source
  // with the click already set on it.
  click->clip = clickSound();
  auto* menu = menusObject->addComponent<game::menus>();
  menu->btnClicked = click;

  label(canvas, "Title", "METRO MORPH", {0.5f, 1}, {0, -80}, {800, 90}, 64);
  GameObject* play = button(canvas, "PlayBtn", "PLAY", {0.5f, 0.5f}, {0, 0}, {300, 90});
  bind(play, menu, "OnplayBtn");
  menu->playBtn = play->getComponent<Button>();
  GameObject* privacy = button(canvas, "PrivacyPolicyButton", "PRIVACY", {0, 1}, {40, -100}, {160, 44});
  // Opens the address directly, with no in-between link or panel. The setting is read at each
  // press, not when the menu is built.
  privacy->getComponent<Button>()->onClick.addListener(
      [] { engine::Application::openURL(engine::Settings::get("privacyUrl")); });
  menu->privacyPolicyButton = privacy;
  bind(button(canvas, "RateUs", "RATE US", {0, 0}, {40, 80}, {180, 60}), menu, "OnRateUsPressed");
  bind(button(canvas, "MoreApps", "MORE GAMES", {0, 0}, {240, 80}, {180, 60}), menu, "more_apps");
  bind(button(canvas, "Exit", "EXIT", {1, 0}, {-40, 80}, {180, 60}), menu, "OnExitPressed");

  // Vehicle cards: two bought with cash, one with cash or miles.
  GameObject* players = box(canvas, "PlayerSelection", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.1f, 0.1f, 0.18f, 1});
  engine::rectTransformOf(*players).stretch();
  label(players, "Title", "CHOOSE YOUR VEHICLE", {0.5f, 1}, {0, -70}, {700, 60}, 40);
  menu->playerSelectionWallet = label(players, "Wallet", "Cash: $0", {1, 1}, {-40, -30}, {260, 40}, 24);
  bind(button(players, "Back", "BACK", {0, 1}, {40, -30}, {160, 60}), menu, "playerSelectionBack");
  const char* cardNames[] = {"Street Flyer", "Sky Cruiser", "Thunder Wing"};
  // These prices are in this menu's cash and are separate from the carousel's coin prices of 0,
  // 250 and 750. Changing a price in one menu leaves the other as it was.
  const int cardPrices[] = {0, 300, 900};
  for (int i = 0; i < kVehicleCount; ++i) {
    GameObject* card = box(players, "Card" + std::to_string(i + 1), {0.5f, 0.5f}, {rowX(i, kVehicleCount, 340, 40), -20},
                           {340, 420}, kPanel);
    label(card, "Name", cardNames[i], {0.5f, 1}, {0, -30}, {320, 40}, 26);
    image(card, "Picture", {0.5f, 0.5f}, {0, 60}, {260, 130}, kVehicleColours[i]);
    const std::string price = cardPrices[i] == 0 ? std::string("FREE") : "$" + std::to_string(cardPrices[i]);
    GameObject* priceText = of(label(card, "PriceText", price, {0.5f, 0.5f}, {0, -30}, {300, 40}, 24));
    // The "not enough cash" text and the select button overlap at the foot of the card, and
    // neither is hidden here. The card's component receives both, along with the buy button and
    // price, and has to decide which of them show.
    GameObject* locked = &label(card, "Locked", "NOT ENOUGH CASH", {0.5f, 0}, {0, 70}, {300, 40}, 20)->gameObject();
    GameObject* select = button(card, "Select", "SELECT", {0.5f, 0}, {0, 40}, {220, 60});
    if (i < 2) {
      // The first two cards have a single price, so one buy button does. The component is made
      // before the buttons are bound because they call it, and playerIndex ties the card to its
      // vehicle, counting from 0.
      auto* index = card->addComponent<game::PlayerIndex>();
      index->playerIndex = i;
      index->price = cardPrices[i];
      GameObject* buy = button(card, "BuyBtn", "BUY", {0.5f, 0}, {0, 110}, {220, 60});
      bind(buy, index, "BuyBtnPressed");
      bind(select, index, "SelectPlayer");
      index->BuyBtn = buy;
      index->Locked = locked;
      index->Select = select;
      index->PriceText = priceText;
    } else {
      auto* carBuy = card->addComponent<game::CarBuy>();
      carBuy->PlayerIndex = i;
      carBuy->price_coins = cardPrices[i];
      carBuy->price_miles = 40;
      // Replaces the plain price written above, since this vehicle can be paid for in two ways:
      // "$900" becomes "$900 or 40 miles". The 40 is written out here as well as in price_miles,
      // so the two have to be changed together.
      priceText->getComponent<Text>()->text = "$" + std::to_string(cardPrices[i]) + " or 40 miles";
      GameObject* buyCoins = button(card, "BuyBtn_coins", "BUY $", {0.5f, 0}, {-80, 110}, {150, 60});
      GameObject* buyMiles = button(card, "BuyBtn_miles", "BUY MILES", {0.5f, 0}, {80, 110}, {150, 60});
      bind(buyCoins, carBuy, "OnCoinsBuyButtonPressed");
      bind(buyMiles, carBuy, "OnMilesBuyButtonPressed");
      bind(select, carBuy, "SelectCar");
      carBuy->BuyBtn_coins = buyCoins;
      carBuy->BuyBtn_miles = buyMiles;
      carBuy->Locked = locked;
      carBuy->Select = select;
      carBuy->PriceText = priceText;
    }
  }
  players->setActive(false);
  menu->playerSelection = players;

  // Missions, then one level panel per mission over them.
  GameObject* missions = box(canvas, "MissionSelection", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.1f, 0.1f, 0.18f, 1});
  engine::rectTransformOf(*missions).stretch();
  label(missions, "Title", "CHOOSE A MISSION", {0.5f, 1}, {0, -70}, {700, 60}, 40);
  menu->Wallet = label(missions, "Wallet", "Cash: $0", {1, 1}, {-40, -30}, {260, 40}, 24);
  bind(button(missions, "Back", "BACK", {0, 1}, {40, -30}, {160, 60}), menu, "missionSelectionBack");
  auto* missionInit = missions->addComponent<game::missionInitializer>();
  const char* onMission[] = {"onMission1", "onMission2", "onMission3", "onMission4"};
  // Holds the addresses of the menu's four panel fields, so that the second loop can fill them by
  // number: for m = 3 the finished panel is stored through entry 2, in mission3.
  engine::Ref<GameObject>* missionPanels[] = {&menu->mission1, &menu->mission2, &menu->mission3, &menu->mission4};
  for (int m = 1; m <= 4; ++m) {
    GameObject* b = button(missions, "Mission" + std::to_string(m), "MISSION " + std::to_string(m), {0.5f, 0.5f},
                           {rowX(m - 1, 4, 240, 30), 0}, {240, 240});
    b->getComponent<Button>()->interactable = false;
    auto* info = b->addComponent<game::missionInfo>();
    info->missionNum = m;
    // The press is bound twice, first to the mission's own record and then to the menu, so the
    // mission is noted before the menu reacts. The menu has a separate method for each mission,
    // picked by name from the list above.
    bind(b, info, "missionStart");
    bind(b, menu, onMission[m - 1]);
    missionInit->missions.push_back(info);
  }
  missions->setActive(false);
  menu->missionSelection = missions;
  // A loop of its own, not part of the one above, because these panels have to come after the
  // mission screen on the canvas to lie over it. As children of that screen they would also vanish
  // whenever it was hidden.
  for (int m = 1; m <= 4; ++m) {
    GameObject* panel = box(canvas, "Mission" + std::to_string(m) + "Levels", {0.5f, 0.5f}, {0, 0}, {0, 0},
                            {0.1f, 0.12f, 0.2f, 1});
    engine::rectTransformOf(*panel).stretch();
    label(panel, "Title", "MISSION " + std::to_string(m), {0.5f, 1}, {0, -70}, {700, 60}, 40);
    bind(button(panel, "Back", "BACK", {0, 1}, {40, -30}, {160, 60}), menu, "levelSelectionBack");
    auto* levelInit = panel->addComponent<game::levelInitializer>();
    for (int k = 1; k <= 5; ++k) {
      GameObject* b = button(panel, "Level" + std::to_string(k), "LEVEL " + std::to_string(k), {0.5f, 0.5f},
                             {rowX(k - 1, 5, 200, 30), 0}, {200, 200});
      b->getComponent<Button>()->interactable = false;
      auto* info = b->addComponent<game::levelInfo>();
      // The buttons count from 1 to 5 again in every panel, so the mission and the button number
      // are combined here into one number that tells the levels apart.
      info->levelNumb = game::globalLevel(m, k);
      bind(b, info, "StartGame");
      levelInit->levels.push_back(info);
    }
    panel->setActive(false);
    *missionPanels[m - 1] = panel;
  }

  // Built last, so that it lies over whichever panel is open. Both answers go to the menu, which
  // also holds the dialog and so can close it on NO.
  GameObject* exitDialogue = box(canvas, "ExitDialogue", {0.5f, 0.5f}, {0, 0}, {600, 300}, kPanel);
  label(exitDialogue, "Question", "Do you really want to quit?", {0.5f, 1}, {0, -60}, {560, 50}, 28);
  bind(button(exitDialogue, "Yes", "YES", {0.5f, 0}, {-120, 70}, {180, 70}), menu, "OnExitYes");
  bind(button(exitDialogue, "No", "NO", {0.5f, 0}, {120, 70}, {180, 70}), menu, "OnExitNo");
  exitDialogue->setActive(false);
  menu->ExitDialogue = exitDialogue;
}

// ------------------------------------------------------------------ briefings ("Story" + level)

void buildBriefing(Scene& scene) {
  // One builder serves every briefing and learns its level from the scene's name: "Story9" gives
  // 9. When no number follows the prefix the level is 0, and the board then reads "Level 0".
  const int level = game::numberAfter(scene.name(), 5).value_or(0);

  // The room the briefing is typed in; its camera comes on when the slides end.
  GameObject* roomCamera = camera(scene, {0.08f, 0.08f, 0.12f, 1});
  // Switched off before anything is placed under it, so the board added below stays asleep during
  // the slides. The slide camera, left on, gives the scene a view until then.
  roomCamera->setActive(false);
  GameObject* slideCamera = scene.createObject("Slide Camera");
  slideCamera->addComponent<engine::Camera>()->depth = -1;
  GameObject* desk = scene.createObject("Desk");
  desk->addComponent<engine::MeshRenderer>(engine::Primitive::Box, Vec3(3, 0.8f, 1.5f), Color{0.4f, 0.28f, 0.18f, 1});

  GameObject* storyCanvas = menu_widgets::canvas(scene, "StoryCanvas");
  GameObject* storyObject = object(storyCanvas, "MissionStory");
  storyObject->addComponent<engine::AudioSource>();
  auto* story = storyObject->addComponent<game::MissionStory>();
  // Hands the switched-off room camera to the story, which has to turn it on when the slides are
  // over; without that the briefing board would never appear.
  story->MainCamera = roomCamera;
  const char* captions[2][2] = {{"The city never sleeps, and neither do its crooks.", "Our car can fly. They can't."},
                                {"Tonight the trail leads to your next target.", ""}};
  const Color slideColours[] = {{0.15f, 0.2f, 0.35f, 1}, {0.3f, 0.15f, 0.12f, 1}};
  for (int s = 0; s < 2; ++s) {
    GameObject* picture = box(storyObject, "Slide" + std::to_string(s + 1), {0.5f, 0.5f}, {0, 0}, {0, 0},
                              slideColours[s]);
    engine::rectTransformOf(*picture).stretch();
    story->Images.push_back(picture);
    // The story keeps separate lists for each slide, so these references choose the pair to fill:
    // the first pass goes into audioClip1 and text1, the second into audioClip2 and text2. Clips
    // and captions are added in step, so the same index in both belongs together.
    auto& clips = s == 0 ? story->audioClip1 : story->audioClip2;
    auto& texts = s == 0 ? story->text1 : story->text2;
    // The second slide has one caption; the empty string in its row only fills out the array and
    // must not become a caption with a voice clip.
    const int count = s == 0 ? 2 : 1;
    for (int c = 0; c < count; ++c) {
      clips.push_back(sound("story_voice_" + std::to_string(s + 1) + "_" + std::to_string(c + 1), 3.0f));
      GameObject* caption = of(label(picture, "Caption" + std::to_string(c + 1), captions[s][c], {0.5f, 0}, {0, 160},
                                  {1000, 60}, 28));
      // The captions of a slide occupy the same place at the bottom, so they start hidden and are
      // meant to be shown in turn.
      caption->setActive(false);
      texts.push_back(caption);
    }
  }
  // Made after the slides, as their sibling, so that the full-screen pictures do not cover it.
  bind(button(storyObject, "Skip", "SKIP", {1, 0}, {-40, 80}, {160, 60}), story, "SkipBtn");

  // The board lives under the room camera, so it wakes, and starts typing, when the slides end.
  GameObject* boardCanvas = menu_widgets::canvas(scene, "BoardCanvas");
  boardCanvas->transform().setParent(&roomCamera->transform(), false);
  GameObject* board = box(boardCanvas, "BriefingBoard", {0.5f, 0.5f}, {0, 40}, {1000, 420}, kPanel);
  board->addComponent<engine::AudioSource>();
  auto* typing = board->addComponent<game::TextTyping>();
  typing->clip = sound("typewriter_click", 0.05f);
  typing->audioSource = board;
  // The full text goes to the typing component while the label below starts empty, so the words
  // appear as they are typed.
  typing->StoryText = "Level " + std::to_string(level) + ": drive safe, fly high.";
  typing->StoryBoard = label(board, "StoryBoard", "", {0.5f, 0.5f}, {0, 20}, {940, 340}, 26);
  bind(button(board, "Skip", "SKIP", {1, 0}, {-100, 40}, {160, 50}), typing, "Skip");
  button(boardCanvas, "Back", "BACK TO LEVELS", {0, 0}, {40, 80}, {260, 60})
      ->getComponent<Button>()
      ->onClick.addListener([] { engine::SceneManager::loadScene("LevelSelection"); });
}

}  // namespace content
