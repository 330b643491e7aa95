// The HUD of the "Gameplay" scene: the game screen, the mission details, the pause and outcome
// screens, the vehicle panels, the fader and the sounds, then the driving controls' canvas.
#include <string>

#include "content/gameplay_parts.hpp"
#include "content/scene_objects.hpp"
#include "content/vehicles.hpp"
#include "content/widgets.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/fx/screen_fader.hpp"
#include "engine/ui/text_outline.hpp"
#include "engine/vehicle/driving_canvas.hpp"
#include "level/hudscript.hpp"

namespace content::gameplay {

using engine::GameObject;
using namespace widgets;

namespace {

using Operation = void (game::hudscript::*)();

GameObject* hudButton(GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 size,
                      const std::string& caption, game::hudscript* hud, Operation operation) {
  GameObject* b = button(parent, name, caption, anchor, {0, 0}, size, widgets::hudButton());
  bindClick(b, hud, operation);
  return b;
}

// A retry-or-menu outcome screen with its title.
GameObject* outcome(GameObject* hudObj, game::hudscript* hud, const std::string& name, engine::Color color,
                    const std::string& title) {
  GameObject* p = hidden(panel(hudObj, name, color));
  label(p, "Title", title, {0.5f, 0.75f}, {0, 0}, {600, 80}, 56);
  hudButton(p, "RetryBtn", {0.35f, 0.35f}, {240, 70}, "RETRY", hud, &game::hudscript::onRetryPressed);
  hudButton(p, "MenuBtn", {0.65f, 0.35f}, {240, 70}, "MENU", hud, &game::hudscript::onMenuPressed);
  return p;
}

void gameScreen(GameObject* hudObj, game::hudscript* hud) {
  GameObject* game = panel(hudObj, "GameScreen");
  hud->gameScreen = game;
  // Each bar on a dark track with its name above it, so an emptying bar still reads as a bar.
  image(game, "HealthBarTrack", {0.2f, 0.94f}, {0, 0}, {308, 32}, {0, 0, 0, 0.55f});
  hud->healthBarImg = bar(game, "HealthBar", {0.2f, 0.94f}, {0, 0}, {0.9f, 0.2f, 0.2f, 1});
  label(game, "HealthLabel", "HEALTH", {0.2f, 0.94f}, {0, 30}, {300, 28}, 22);
  hud->milesText = label(game, "MilesText", "Miles: 0", {0.85f, 0.94f}, {0, 0}, {300, 40}, 28);
  hud->CashWallet.emplace_back(
      label(game, "CashText", "Total Score: 0", {0.85f, 0.88f}, {0, 0}, {300, 40}, 28));
  // Big and gold over the scene; hudscript pops each number in.
  hud->countdown = label(game, "Countdown", "", {0.5f, 0.6f}, {0, 0}, {600, 240}, 150);
  hud->countdown->color = {1, 0.82f, 0.15f, 1};
  hud->countdown->bold = true;
  // Dark edges keep the digits readable over a bright car or sky.
  engine::TextOutline::add(*hud->countdown, {0.08f, 0.05f, 0, 0.9f}, 4);
  hudButton(game, "PauseBtn", {0.96f, 0.94f}, {70, 70}, "II", hud, &game::hudscript::PauseGame);
  hud->timeBar = bar(game, "TimeBar", {0.535f, 0.97f}, {0, 0}, {1, 1, 1, 1});
  hud->timeBar->gameObject().setActive(false);
  // The seconds left, under the bar, in the levels that have a clock.
  hud->timeText = label(game, "TimeText", "", {0.535f, 0.92f}, {0, 0}, {300, 40}, 30);
  hud->timeText->gameObject().setActive(false);
  hud->lookText = hidden(widget(game, "LookText", {0.3f, 0.2f}, {0, 0}, {300, 40}));
  hud->moveText = hidden(widget(game, "MoveText", {0.7f, 0.2f}, {0, 0}, {300, 40}));
  // Top left between the health bar and the flight lever: no control set puts anything there.
  hud->miniMap = hidden(widget(game, "MiniMap", {0, 1}, {20, -62}, {115, 115}));
  hud->robotControls = hidden(panel(game, "RobotControls"));
  hud->bikeControls = hidden(panel(game, "BikeControls"));
  hud->carControls = hidden(panel(game, "CarControls"));
  hud->heliControls = hidden(panel(game, "HeliControls"));
  hud->canvasList.emplace_back(game);
}

engine::Text* missionDetails(GameObject* hudObj, game::hudscript* hud) {
  GameObject* details = panel(hudObj, "MissionDetails", {0, 0, 0, 0.55f});
  hud->missionDetails = details;
  engine::Text* instructions = label(details, "Instructions", "", {0.5f, 0.6f}, {0, 0}, {900, 120}, 36);
  hudButton(details, "DoneBtn", {0.5f, 0.3f}, {220, 70}, "SKIP", hud, &game::hudscript::OnDonePressed);
  return instructions;
}

void screens(GameObject* hudObj, game::hudscript* hud) {
  // The pause and the vehicle panels are modal: nothing behind them takes a key or shows one.
  GameObject* pause = hidden(modal(panel(hudObj, "PauseScreen", {0, 0, 0, 0.6f})));
  hud->pauseScreen = pause;
  hudButton(pause, "ResumeBtn", {0.5f, 0.55f}, {260, 70}, "RESUME", hud, &game::hudscript::ResumeGame);
  hudButton(pause, "MenuBtn", {0.5f, 0.4f}, {260, 70}, "MENU", hud, &game::hudscript::onMenuPressed);

  hud->levelFailed = outcome(hudObj, hud, "LevelFailed", {0.3f, 0, 0, 0.6f}, "LEVEL FAILED");
  hudButton(hud->levelFailed.get(), "ReviveBtn", {0.5f, 0.5f}, {320, 70}, "WATCH VIDEO", hud,
            &game::hudscript::showRewardedVideo);
  hud->timesUp = outcome(hudObj, hud, "TimesUp", {0.3f, 0.2f, 0, 0.6f}, "TIME'S UP");

  GameObject* complete = hidden(panel(hudObj, "LevelComplete", {0, 0.25f, 0, 0.6f}));
  hud->levelComplete = complete;
  label(complete, "Title", "LEVEL COMPLETE", {0.5f, 0.8f}, {0, 0}, {600, 80}, 56);
  hud->ScoreText = label(complete, "ScoreText", "", {0.5f, 0.65f}, {0, 0}, {600, 60}, 28);
  hud->motivationText = label(complete, "MotivationText", "", {0.5f, 0.55f}, {0, 0}, {600, 60}, 28);
  hud->completeReward = label(complete, "CompleteReward", "", {0.5f, 0.47f}, {0, 0}, {300, 50}, 28);
  hud->hudtext = label(complete, "HudText", "", {0.5f, 0.42f}, {0, 0}, {300, 50}, 28);
  hudButton(complete, "NextBtn", {0.35f, 0.25f}, {240, 70}, "NEXT", hud, &game::hudscript::onNextPressed);
  hudButton(complete, "MenuBtn", {0.65f, 0.25f}, {240, 70}, "MENU", hud, &game::hudscript::onMenuPressed);

  for (int i = 1; i <= 3; ++i) {
    GameObject* p = hidden(modal(panel(hudObj, "PanelCar" + std::to_string(i), {0, 0, 0.2f, 0.7f})));
    // The garage's card of the vehicle: its name, paint and what it does.
    label(p, "Name", kVehicleNames[i - 1], {0.5f, 0.68f}, {0, 0}, {600, 70}, 48);
    image(p, "Paint", {0.5f, 0.53f}, {0, 0}, {260, 90}, kVehicleColours[i - 1]);
    label(p, "Stats", kVehicleFeatures[i - 1], {0.5f, 0.4f}, {0, 0}, {600, 50}, 30);
    hudButton(p, "BackBtn", {0.5f, 0.2f}, {220, 70}, "BACK", hud, &game::hudscript::CarPanelBack);
    (i == 1 ? hud->panelcar1 : i == 2 ? hud->panelcar2 : hud->panelcar3) = p;
  }
  GameObject* fader = panel(hudObj, "ScreenFader", {0, 0, 0, 1});
  auto* fade = fader->addComponent<engine::ScreenFader>();
  fade->duration = 3;
  fade->image()->setEnabled(false);
  fade->setEnabled(false);
  hud->imgFader = fader;
}

void sounds(engine::Scene& s, GameObject* hudObj, game::hudscript* hud) {
  auto sound = [&](const char* name, float length) {
    engine::AudioClip::add(engine::AudioClip::silent(name, length));
    auto* src = scene_objects::node(s, name, hudObj)->addComponent<engine::AudioSource>();
    src->clip = engine::AudioClip::load(name);
    return src;
  };
  hud->btnClicked = sound("click", 0.2f);
  hud->completeSound = sound("levelComplete", 2.0f);
  hud->failedSound = sound("levelFailed", 2.0f);
  hud->explosion = sound("explosion", 1.5f);
}

// The driving controls; their canvas is switched on at the end of the count-down.
void drivingControls(engine::Scene& s, game::hudscript* hud) {
  GameObject* carKit = scene_objects::node(s, "CarKitCanvas");
  carKit->addComponent<engine::Canvas>()->sortingOrder = 8;
  carKit->getComponent<engine::Canvas>()->setEnabled(false);
  hud->CarKitCanvas = carKit;
  // The car package's driving canvas reads its pedals and steering buttons by name while held;
  // it drives the active car that has no AI driver, which is the player's.
  carKit->addComponent<engine::DrivingCanvas>()->setEnabled(false);
  drivingPedals(carKit);
  hud->CarFlyBtn = hidden(
      hudButton(carKit, "FlyBtn", {0.9f, 0.55f}, {150, 150}, "FLY", hud, &game::hudscript::OnFlyBtnPressed));
  hud->canvasList.emplace_back(carKit);
}

}  // namespace

Hud buildHud(engine::Scene& s) {
  GameObject* hudObj = scene_objects::node(s, "HUD");
  hudObj->addComponent<engine::Canvas>()->sortingOrder = 10;
  auto* hud = hudObj->addComponent<game::hudscript>();
  gameScreen(hudObj, hud);
  engine::Text* instructions = missionDetails(hudObj, hud);
  screens(hudObj, hud);
  sounds(s, hudObj, hud);
  drivingControls(s, hud);
  return {hud, hud->healthBarImg.get(), instructions};
}

}  // namespace content::gameplay
