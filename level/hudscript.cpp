/*
 * Carries a driving level from briefing to outcome. The start step launches a chain of timed
 * routines: the briefing, then the count-down, which frees the vehicle, sets the rivals driving
 * and, when the level has a time limit, starts the clock. Button presses arrive by name through
 * the operations table and mostly switch objects, camera components and the time scale. The
 * outcome methods are called directly or after short waits, and share the flags levelcompleted,
 * levelFailOnce and timeupOnce so that overlapping calls show an outcome once. The pause button
 * consults the same flags before it freezes the game.
 */
#include "level/hudscript.hpp"

#include <cmath>

#include "combat/bullet_script.hpp"
#include "combat/enemy_ai.hpp"
#include "combat/enemy_copter_ai.hpp"
#include "engine/navigation/navigation.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/fx/screen_fader.hpp"
#include "engine/fx/tween.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/vehicle/car_controller.hpp"
#include "engine/vehicle/driving_canvas.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "level/level_rules.hpp"
#include "level/level_spawner.hpp"
#include "player/flying_bus_script.hpp"
#include "player/flying_control.hpp"
#include "player/touch_pad_cameras.hpp"
#include "player/player_car_controller.hpp"
#include "player/race_handler.hpp"
#include "player/robot_transformation.hpp"
#include "state/constants.hpp"
#include "services/mediata_orvik_utills.hpp"
#include "state/game_data.hpp"
#include "state/scenes.hpp"

namespace game {

using engine::Time;

namespace {
// An unset label is skipped, so callers can write to texts that a given scene leaves unassigned.
void setText(const engine::Ref<engine::Text>& t, std::string s) {
  if (t) t->text = std::move(s);
}
}  // namespace

// ---------------------------------------------------------------- opening and controls

void hudscript::awake() {
  // The search takes in inactive objects too. If it yields no vehicle the HUD still runs: player
  // stays null, and the methods below test it before use.
  levelSpawner* spawner = engine::findObjectOfType<levelSpawner>(true);
  player = spawner ? spawner->selectedPlayer() : nullptr;
  if (!player) engine::logError("hudscript: no player vehicle (levelSpawner missing or selection outside its list)");
}

void hudscript::onEnable() {
  engine::AdMediation::hideBanner();
  engine::Ref<hudscript> self(this);
  // The callback holds a Ref and tests it before the call, because the advertisement's completion
  // can arrive after this HUD has been destroyed; a captured raw pointer would then dangle.
  rewardedSubscription_ = engine::AdMediation::subscribeRewardedVideoCompleted([self] {
    if (self) self->RestartGameAfterRewarded();
  });
}

void hudscript::onDisable() {
  // Pairs with the subscription in onEnable. Without it, a HUD switched off and on again would
  // hold two subscriptions and revive the player twice for one video.
  engine::AdMediation::unsubscribeRewardedVideoCompleted(rewardedSubscription_);
  rewardedSubscription_ = 0;
}

void hudscript::start() {
  RaceHandler* race = player ? player->getComponent<RaceHandler>() : nullptr;
  if (race) {
    wings = race->wings;
    // A handler already assigned is kept. It is the one whose health the rewarded revive sets.
    if (!ranceHandler) ranceHandler = race;
  }
  // Every vehicle the player may drive, the robot's forms waiting hidden for their morph included.
  for (auto* v : engine::findObjectsOfType<engine::WheeledVehicle>(true))
    if (auto* miles = dynamic_cast<MilesCounter*>(v)) miles->begin(gameData::GetMiles());
  punchBtnPressedCount = 0;
  // The routine begins with a three-second wait, so the cameras and the fader looked up further
  // down are in place by the time it uses them.
  startRoutine(intro());
  setShown(lookText, true);
  setShown(moveText, true);
  MediataOrvikUtills::hideBanner();
  // This flag is static and survives a scene change, so a level left in the transformed state
  // would otherwise pass it on to the next one.
  RobotTransformation::isTransformed = false;
  // The time scale is global too. onRetryPressed and onNextPressed load a scene without restoring
  // it, so a level left while frozen relies on this line to run again.
  Time::setTimeScale(1);
  // The robot's controls belong to the robot levels; elsewhere they would sit over the pedals.
  levelSpawner* spawner = engine::findObjectOfType<levelSpawner>();
  setShown(robotControls, spawner && spawner->levelDef && spawner->levelDef->isRobotLevel());
  setShown(bikeControls, false);
  setShown(carControls, false);
  setShown(heliControls, false);
  // A fader that is already assigned wins; otherwise the scene is searched, inactive objects
  // included.
  if (!imgFader)
    if (auto* fader = engine::findObjectOfType<engine::ScreenFader>(true)) imgFader = &fader->gameObject();
  missionDetailCamera = engine::GameObject::find("MissionDetailsCamera");
  mCamera = engine::GameObject::findWithTag("MainCamera");
  flyCont = engine::findObjectOfType<FlyingControl>();
  camZoom = engine::findObjectOfType<CameraZoomIn>(true);
  if (player)
    if (engine::Transform* c = player->transform().find("FlyingCanvas")) CarFlyingCanvas = &c->gameObject();
  setText(milesText, "Miles: " + std::to_string(gameData::GetMiles()));
  engine::AdMediation::hideBanner();
}

// Counted from the start step, the briefing stays for 3 seconds, the fader covers the next 3, and
// the four count-down words take 1 second each, so the player is released at about 10 seconds.
// OnDonePressed does not cancel this routine; the camera and panel settings here then simply
// repeat what it has already done.
engine::Routine hudscript::intro() {
  co_await engine::seconds(3);
  setCamera(missionDetailCamera, false);
  setCamera(mCamera, true);
  setFader(true);
  setShown(missionDetails, false);
  // The minimap comes up with the play, whether or not the briefing was skipped.
  setShown(miniMap, true);
  startRoutine(countDown());
}

engine::Routine hudscript::countDown() {
  co_await engine::seconds(3);
  setFader(false);
  setDrivingCanvas(true);
  countdownWord("3");
  co_await engine::seconds(1);
  countdownWord("2");
  co_await engine::seconds(1);
  countdownWord("1");
  co_await engine::seconds(1);
  countdownWord("GO!");
  co_await engine::seconds(1);
  setText(countdown, "");
  if (countdown) {
    if (countdownSize_ > 0) countdown->fontSize = countdownSize_;
    countdown->gameObject().setActive(false);
  }
  releasePlayer();
  setRivalsDriving(true);
  // A level with a clock starts it at "GO!".
  auto* spawner = engine::findObjectOfType<levelSpawner>();
  // No level definition, or a limit of zero or less, means no clock. totalTime has to be set
  // before the routine starts, since levelClock copies it as the time remaining and divides by it
  // for the bar.
  if (spawner && spawner->levelDef && spawner->levelDef->timeLimit > 0) {
    totalTime = spawner->levelDef->timeLimit;
    startRoutine(levelClock());
  }
}

void hudscript::countdownWord(const char* word) {
  setText(countdown, word);
  if (!countdown) return;
  // The label's own size is recorded once, at the first word, before any pop has enlarged it.
  // Reading it again at a later word could pick up an enlarged size, and the text would grow from
  // word to word.
  if (countdownSize_ <= 0) countdownSize_ = countdown->fontSize;
  startRoutine(popCountdown());
}

engine::Routine hudscript::popCountdown() {
  constexpr float kPop = 0.3f;
  for (float t = 0; t < kPop && countdown; t += engine::Time::deltaTime()) {
    // The factor falls from 1.8 to 1, quickly at first. With a recorded size of 100 the word
    // starts at 180, is at 120 halfway through (the ease gives 0.75 there) and ends near 100. The
    // loop tests the label on each pass because it may disappear while the routine waits for a
    // frame.
    countdown->fontSize = countdownSize_ * (1 + 0.8f * (1 - engine::applyEase(engine::Ease::OutQuad, t / kPop)));
    co_await engine::nextFrame();
  }
  // The last pass of the loop falls just short of the full 0.3 seconds, so the exact size is set
  // here.
  if (countdown) countdown->fontSize = countdownSize_;
}

void hudscript::releasePlayer() {
  if (!player) return;
  // Clearing the constraints is what lets the vehicle move at "GO!"; a player without a rigid body
  // needs nothing.
  if (auto* body = player->getComponent<engine::Rigidbody>()) body->constraints = engine::RigidbodyConstraints::None;
}

void hudscript::OnDonePressed() {
  setCamera(missionDetailCamera, false);
  setCamera(mCamera, true);
  setDrivingCanvas(true);
  setShown(missionDetails, false);
  setShown(miniMap, true);
  setRivalsDriving(true, true);
}

void hudscript::update() {
  // The total is read again each frame, so the wallet labels follow the stored coins wherever they
  // are changed, without any notification.
  const std::string total = "Total Score: " + std::to_string(gameData::GetCoins());
  for (auto& label : CashWallet) setText(label, total);
  if (engine::backKeyLeftToScreen()) onBackKey();
}

// The last branch needs no outcome test of its own: PauseGame returns at once when ended() is
// true.
void hudscript::onBackKey() {
  // The phone's back key: in play it pauses, as the pause button does; the pause panel and the
  // vehicle panels go back as their own buttons do; an outcome panel keeps to its own buttons.
  if (isShown(pauseScreen)) ResumeGame();
  else if (isShown(panelcar1) || isShown(panelcar2) || isShown(panelcar3)) CarPanelBack();
  else PauseGame();
}

// Both flags and panels are tested. failurePending covers the gap between the stop and its panel,
// when nothing is visible yet, and the panel tests cover one that was shown without its flag. The
// rewarded revive clears levelFailOnce and hides the failure panel, which makes pausing possible
// again.
bool hudscript::ended() const {
  return levelcompleted || levelFailOnce || timeupOnce || failurePending || isShown(levelComplete) ||
         isShown(levelFailed) || isShown(timesUp);
}


// Swaps the driving set for the flying set: wings at full scale, flying canvas, flight script,
// camera and trails on; main camera and pedals off. OnDrivingModePressed undoes each of these, so
// a change to one belongs in the other as well.
void hudscript::OnFlyBtnPressed() {
  tweenWings(1);
  setShown(CarFlyingCanvas, true);
  if (player)
    if (auto* fly = player->getComponent<FlyingBusScript>()) fly->setEnabled(true);
  setCamera(engine::GameObject::find("FlyingCamera"), true);
  setCamera(mCamera, false);
  setDrivingCanvas(false);
  if (player)
    if (engine::Transform* t = player->transform().find("Trails")) t->gameObject().setActive(true);
}

void hudscript::OnDrivingModePressed() {
  tweenWings(0.2f);
  setShown(CarFlyingCanvas, false);
  FlyingBusScript* fly = player ? player->getComponent<FlyingBusScript>() : nullptr;
  if (fly) fly->setEnabled(false);
  setCamera(engine::GameObject::find("FlyingCamera"), false);
  setCamera(mCamera, true);
  setDrivingCanvas(true);
  // The lift control goes back to 0.5 so that the next flight starts from there and not from where
  // the last one left it.
  if (fly && fly->liftControls) fly->liftControls->setValue(0.5f);
  if (player)
    if (engine::Transform* t = player->transform().find("Trails")) t->gameObject().setActive(false);
}

void hudscript::PauseGame() {
  if (ended()) return;  // an outcome panel keeps to its own buttons
  click();
  MediataOrvikUtills::showBanner();
  MediataOrvikUtills::showAd(3);
  // A time scale of zero halts everything that advances by scaled time. ResumeGame has to put it
  // back to 1 along with the pedals and the panel.
  Time::setTimeScale(0);
  setShown(pauseScreen, true);
  setDrivingCanvas(false);
}

void hudscript::ResumeGame() {
  click();
  MediataOrvikUtills::hideBanner();
  Time::setTimeScale(1);
  setShown(pauseScreen, false);
  setDrivingCanvas(true);
}

// The three vehicle panels work alike: freeze time, show the panel, take the pedals away.
// CarPanelBack reverses this for all of them at once, so it need not know which one is open.
void hudscript::CarOnePressed() {
  Time::setTimeScale(0);
  setShown(panelcar1, true);
  setDrivingCanvas(false);
}
void hudscript::CarTwoPressed() {
  Time::setTimeScale(0);
  setShown(panelcar2, true);
  setDrivingCanvas(false);
}
void hudscript::CarThreePressed() {
  Time::setTimeScale(0);
  setShown(panelcar3, true);
  setDrivingCanvas(false);
}
void hudscript::CarPanelBack() {
  Time::setTimeScale(1);
  setShown(panelcar2, false);
  setShown(panelcar1, false);
  setShown(panelcar3, false);
  setDrivingCanvas(true);
}

void hudscript::onZoomPressed() {
  click();
  setShown(crosshair, true);
  if (engine::GameObject* pad = engine::GameObject::find("lookAroundTouchPad")) pad->setActive(false);
  setCamera(zoomCam, true);
}

// The HUD only records the press and swaps the two buttons. Nothing in this class reads the flag;
// it is there for whatever does the carrying. ThrowBtnPressed works in the same way.
void hudscript::PickUpBtnPressed() {
  pickBtnIsPressed = true;
  setShown(ObjThrowBtn, true);
  setShown(ObjPickBtn, false);
}

void hudscript::OnThrowPressed() {
  setShown(ObjThrowBtn, false);
  // The parameter is checked first because the player's animator may belong to a form that has no
  // such trigger.
  ThrowBtnPressed = true;
  // The on-foot hero throws with his arms too: his throw lets the delivery box fly.
  if (auto* anim = playerAnimator(); anim && anim->hasParameter("throwBox")) anim->setTrigger("throwBox");
}

// Returns null when there is no player or no animator beneath it, so each caller tests the result.
engine::Animator* hudscript::playerAnimator() const {
  return player ? player->getComponentInChildren<engine::Animator>() : nullptr;
}

void hudscript::PunchBtnPressed() {
  engine::Animator* anim = playerAnimator();
  if (!anim) return;
  const std::string state = anim->currentStateName(0);
  if (state == "Punch" || state == "Kick" || state == "DoublePunch") return;  // let the blow land first
  // The counter runs 1, 2, 3 and then back to 1, so successive presses give punch, kick, double
  // punch, punch. The index below therefore stays within 0 to 2. A press ignored above does not
  // advance the combination.
  if (++punchBtnPressedCount == 4) punchBtnPressedCount = 1;
  static const char* const combo[] = {"punch", "kick", "DoublePunch"};
  anim->setTrigger(combo[punchBtnPressedCount - 1]);
}

// A direct kick leaves the combination's counter alone, so the next punch press carries on where
// the sequence stood.
void hudscript::KickBtnPressed() {
  if (auto* anim = playerAnimator()) anim->setTrigger("kick");
}

void hudscript::BatbtnPressed() {
  if (auto* anim = playerAnimator()) anim->setTrigger("throw");
}

// A held state and not a trigger: the shooting pose lasts until this is called again with false.
void hudscript::ShootBtnPressed(bool value) {
  if (auto* anim = playerAnimator()) anim->setBool("isShooting", value);
}

void hudscript::DoFire() {
  if (!mainCamera || !crossHair || !bulletPrefab) {
    engine::logError("hudscript: DoFire needs mainCamera, crossHair and bulletPrefab");
    return;
  }
  // The shots are the player's: fired from the HUD's object they would count as a foe's and
  // wound the player they leave.
  engine::GameObject& shooter = player ? *player : gameObject();
  // The aim is worked out once, before the loop, so that the shots from all muzzles head for the
  // same point. It is empty when nothing lies under the crosshair.
  const std::optional<engine::Vec3> aim = BulletScript::crosshairAim(*crossHair, *mainCamera, &shooter);
  for (auto& point : bulletSpawnPoints) {
    if (!point) continue;
    // Nothing under the crosshair: the shot lies at the muzzle until it is removed.
    BulletScript::fire(bulletPrefab, point->transform(), shooter, aim ? 5000.0f : 0.0f, aim);
  }
}

// Turns the held rifle into a loose physical object and puts the hero back to unarmed controls:
// punch and kick come in, while shoot, zoom, drop and the crosshair go.
void hudscript::GunDrop() {
  FlyingControl* hero = flyCont.get();
  if (!hero || !hero->rifle) {
    engine::logError("hudscript: GunDrop without an on-foot hero holding a rifle");
    return;
  }
  engine::GameObject* rifle = hero->rifle.get();
  // A body is added only if the rifle has none, so a rifle that already carries one keeps it and
  // its mass.
  if (!rifle->getComponent<engine::Rigidbody>()) rifle->addComponent<engine::Rigidbody>()->mass = 2;
  if (auto* box = rifle->getComponent<engine::BoxCollider>()) box->setEnabled(true);
  // Detaching from the parent stops the rifle following the hero's hand, leaving its motion to the
  // body and collider prepared above.
  rifle->transform().setParent(nullptr);
  if (auto* anim = hero->getComponent<engine::Animator>()) anim->setBool("RifleReady", false);
  if (hero->ZoomedCam) hero->ZoomedCam->setEnabled(false);
  setShown(hero->zoomBtn, false);
  setShown(hero->PunchBtn, true);
  setShown(hero->ShootBtn, false);
  setShown(hero->KickBtn, true);
  setShown(hero->dropRifleButton, false);
  if (camZoom) {
    camZoom->isZoomed = false;
    setShown(camZoom->red, true);
  }
  setShown(hero->crossHair, false);
}

// ---------------------------------------------------------------- outcome

void hudscript::DisplayLevelComplete() {
  // The last kill reaches here twice (the kill's own wait and the kill-completion check): the
  // level pays and unlocks once.
  if (levelcompleted) return;
  // Set before the advertisement and the payment, so a second call finds it already raised and
  // adds no coins.
  levelcompleted = true;
  Time::setTimeScale(1);  // the last kill may have slowed the game
  if (!isShown(levelComplete)) MediataOrvikUtills::showAd(2);
  playSound(completeSound);
  setShown(miniMap, false);
  setText(ScoreText, "Score Earned: 50");
  gameData::AddCoins(50);
  setShown(levelComplete, true);
  setShown(gameScreen, false);
  // Read after the 50 coins were added, so the message is chosen by the new total. On the last
  // level the fixed text below replaces it.
  if (auto m = motivationFor(gameData::GetCoins())) setText(motivationText, *m);
  if (state::LevelSelection::LevelSelect >= kLastLevel)
    setText(motivationText, "All four missions complete! The bonus levels are open.");
  gameData::UnlockProgress(state::LevelSelection::LevelSelect, state::MissionSelection::MissionSelect);
  engine::log("LevelOpen", engine::Prefs::getInt(keys::levelOpen, 0));
  engine::log("MissionOpen", engine::Prefs::getInt(keys::missionOpen, 0));
}

void hudscript::FailurePending() {
  // Makes ended() true, which blocks pausing until DisplayLevelFailed lowers the flag.
  failurePending = true;
}

void hudscript::DisplayLevelFailed() {
  // Lowered before the early return, so the flag does not linger when another outcome was decided
  // first.
  failurePending = false;  // its panel is here now
  if (levelcompleted || levelFailOnce) return;
  // The canvases are hidden before the failure panel is shown, so the panel stays visible even if
  // it is one of the list.
  for (auto& c : canvasList) setShown(c, false);
  levelFailOnce = true;
  MediataOrvikUtills::showAd(2);
  playSound(failedSound);
  setShown(levelFailed, true);
  setRivalsDriving(false);
}

void hudscript::TimeUpFailed() {
  if (levelcompleted || timeupOnce) return;
  for (auto& c : canvasList) setShown(c, false);
  // The rewarded revive clears levelFailOnce but not this flag, so after a time-up pausing stays
  // blocked for the rest of the scene.
  timeupOnce = true;
  MediataOrvikUtills::showAd(3);
  playSound(failedSound);
  setShown(gameScreen, false);
  setShown(timesUp, true);
  setShown(miniMap, false);
  stopEnemies();
}

// The navigation agent is switched off along with the behaviour that steers it, since an agent
// goes on following its last path by itself.
void hudscript::stopEnemies() {
  auto stop = [](engine::Component* ai) {
    ai->setEnabled(false);
    if (auto* agent = ai->getComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
  };
  for (EnemyAI* ai : engine::findObjectsOfType<EnemyAI>()) stop(ai);
  for (enemyCopterAI* ai : engine::findObjectsOfType<enemyCopterAI>()) stop(ai);
}

engine::Routine hudscript::displayCompleteWait() {
  co_await engine::seconds(2);
  DisplayLevelComplete();
}

engine::Routine hudscript::enemyGap() {
  co_await engine::seconds(2);
  // The counts are compared after the wait, so they include kills made during it, and a call after
  // each kill is harmless. With totals of 3 robots, 1 helicopter and 0 tanks, kills of 3, 0 and 0
  // do nothing, while 3, 1 and 0 complete the level. Escape levels are never completed by kills
  // here.
  if (Constants::enemiesKilled == Constants::totalEnemies &&
      Constants::enemyCoptersKilled == Constants::totalEnemyCopters && !Constants::isEscapeLevel &&
      Constants::enemyTanksKilled == Constants::totalEnemyTanks) {
    Constants::levelComplete = true;
    DisplayLevelComplete();
  }
}

engine::Routine hudscript::playerGap() {
  co_await engine::seconds(2);
  DisplayLevelFailed();
}

engine::Routine hudscript::levelClock() {
  remTime = totalTime;
  auto show = [this] {
    // With a limit of 90, after 45 ticks the bar stands at one half and the text reads "TIME 45".
    // A fractional limit is rounded up for display: 2.5 shows 3, 2, 1 and then 0, taking three
    // whole ticks.
    if (timeBar) timeBar->setFillAmount(remTime / totalTime);
    setText(timeText, "TIME " + std::to_string(static_cast<int>(std::ceil(remTime))));
  };
  if (timeBar) timeBar->gameObject().setActive(true);
  if (timeText) timeText->gameObject().setActive(true);
  show();
  // The clock stops once the level is decided.
  while (remTime > 0 && !levelcompleted && !levelFailOnce) {
    co_await engine::seconds(1);
    // The level may have been decided during the second just waited; leaving here keeps the bar
    // and text at their last values.
    if (levelcompleted || levelFailOnce) co_return;
    remTime -= 1;
    show();
  }
  // The loop ends either because time ran out or because the level was decided, and only the first
  // may go on to the time-up panel.
  if (levelcompleted || levelFailOnce) co_return;
  // The time is up whether or not the sound is on: a muted player would otherwise never lose.
  co_await engine::seconds(2);
  TimeUpFailed();
}

// Ordinary void entry points for the two delayed checks, which callers and the operations table
// can use without handling a routine themselves.
void hudscript::enemyGapCall() { startRoutine(enemyGap()); }
void hudscript::playerGapCall() { startRoutine(playerGap()); }

// Only requests the video. The revive follows through the subscription made in onEnable, when
// completion is reported.
void hudscript::showRewardedVideo() { MediataOrvikUtills::showRewardedVideo(); }

void hudscript::RestartGameAfterRewarded() {
  // Health and bar are set separately to fixed values; the bar is not computed from the health, so
  // a change to one needs a matching change to the other.
  if (ranceHandler) ranceHandler->currentHealth = 10;
  if (healthBarImg) healthBarImg->setFillAmount(0.2f);
  for (auto& c : canvasList) setShown(c, false);
  // Of a list of five canvases, 0 and 1 return while 2 to 4 stay hidden; the size test covers a
  // list shorter than two.
  for (size_t i = 0; i < 2 && i < canvasList.size(); ++i) setShown(canvasList[i], true);
  // Lowering the flag lets a later failure show its panel again; otherwise DisplayLevelFailed
  // would return early.
  levelFailOnce = false;
  setShown(levelFailed, false);
  setRivalsDriving(true);
}

void hudscript::onNextPressed() {
  // After the last level the game is over: its complete panel was the last screen.
  if (state::LevelSelection::LevelSelect >= kLastLevel) return onMenuPressed();
  click();
  // The selection is static and outlasts this scene, so it is advanced before the load is
  // requested. onRetryPressed leaves it alone and so loads the same level again. The test above
  // keeps this step from going past the last level.
  state::LevelSelection::LevelSelect += 1;
  engine::SceneManager::loadSceneAsync(scenes::kLoading);
}

void hudscript::onRetryPressed() {
  click();
  engine::SceneManager::loadSceneAsync(scenes::kLoading);
}

void hudscript::onMenuPressed() {
  click();
  // The menu scene may be entered from a pause, when time stands still, so the scale is restored
  // before leaving.
  Time::setTimeScale(1);
  engine::SceneManager::loadSceneAsync(scenes::kMainMenu);
}

void hudscript::UpdateScore() { setText(hudtext, std::to_string(reward)); }

// UpdateScore only displays the figure, while this also credits it. Each call credits the reward
// again, so call it once per reward.
void hudscript::UpdateCompleteScore() {
  setText(completeReward, std::to_string(reward));
  gameData::AddRewardCoin(reward);
}

// ---------------------------------------------------------------- platform switches

void hudscript::setDrivingCanvas(bool on) {
  // Only the components that draw the controls and read the pedals are switched; the object itself
  // stays active.
  if (!CarKitCanvas) return;
  if (auto* canvas = CarKitCanvas->getComponent<engine::Canvas>()) canvas->setEnabled(on);
  if (auto* pedals = CarKitCanvas->getComponent<engine::DrivingCanvas>()) pedals->setEnabled(on);
}

void hudscript::setRivalsDriving(bool on, bool logEach) {
  // Rivals are looked up at each call, so those created since the last one are included, but this
  // search does not ask for inactive objects.
  for (engine::CarAIController* ai : engine::findObjectsOfType<engine::CarAIController>()) {
    ai->drivingEnabled = on;
    if (logEach) engine::logError("enemyCar enabled");
  }
}

void hudscript::setCamera(const engine::Ref<engine::GameObject>& object, bool on) {
  if (!object) return;
  // Switches the camera component and not its object, so anything else on that object keeps
  // running.
  if (auto* cam = object->getComponent<engine::Camera>()) cam->setEnabled(on);
}

void hudscript::setFader(bool on) {
  if (!imgFader) return;
  if (auto* fader = imgFader->getComponent<engine::ScreenFader>()) {
    // Image and script are switched together: with the script alone off, the image would still be
    // drawn over the screen.
    fader->image()->setEnabled(on);
    fader->setEnabled(on);
  }
}

void hudscript::tweenWings(float scale) {
  if (wings) engine::Tween::scale(wings.get(), engine::Vec3(scale), 2);
}

void hudscript::playSound(const engine::Ref<engine::AudioSource>& source) {
  if (source) source->play();
}

const engine::Operations& hudscript::operations() const {
  // Built once, at the first call, on a copy of the base table, so the inherited operations stay
  // available. The base is named explicitly because an unqualified call would come back to this
  // override. The entries are member pointers, not bound to one HUD, so instances can share the
  // table. The strings are what callers look up, so renaming a method must not change its string
  // unless the callers change too.
  static const engine::Operations t = engine::Operations(ControlHub::operations())
                                          .add(Op::OnFlyBtnPressed, &hudscript::OnFlyBtnPressed)
                                          .add("OnDrivingModePressed", &hudscript::OnDrivingModePressed)
                                          .add(Op::PauseGame, &hudscript::PauseGame)
                                          .add(Op::ResumeGame, &hudscript::ResumeGame)
                                          .add(Op::CarOnePressed, &hudscript::CarOnePressed)
                                          .add(Op::CarTwoPressed, &hudscript::CarTwoPressed)
                                          .add(Op::CarThreePressed, &hudscript::CarThreePressed)
                                          .add(Op::CarPanelBack, &hudscript::CarPanelBack)
                                          .add(Op::OnDonePressed, &hudscript::OnDonePressed)
                                          .add(Op::onZoomPressed, &hudscript::onZoomPressed)
                                          .add(Op::PickUpBtnPressed, &hudscript::PickUpBtnPressed)
                                          .add(Op::OnThrowPressed, &hudscript::OnThrowPressed)
                                          .add(Op::PunchBtnPressed, &hudscript::PunchBtnPressed)
                                          .add(Op::KickBtnPressed, &hudscript::KickBtnPressed)
                                          .add(Op::BatbtnPressed, &hudscript::BatbtnPressed)
                                          .add("ShootBtnPressed", &hudscript::ShootBtnPressed)
                                          .add(Op::DoFire, &hudscript::DoFire)
                                          .add(Op::GunDrop, &hudscript::GunDrop)
                                          .add("DisplayLevelComplete", &hudscript::DisplayLevelComplete)
                                          .add("DisplayLevelFailed", &hudscript::DisplayLevelFailed)
                                          .add("TimeUpFailed", &hudscript::TimeUpFailed)
                                          .add("enemyGapCall", &hudscript::enemyGapCall)
                                          .add("playerGapCall", &hudscript::playerGapCall)
                                          .add("showRewardedVideo", &hudscript::showRewardedVideo)
                                          .add("RestartGameAfterRewarded", &hudscript::RestartGameAfterRewarded)
                                          .add(Op::onNextPressed, &hudscript::onNextPressed)
                                          .add(Op::onRetryPressed, &hudscript::onRetryPressed)
                                          .add(Op::onMenuPressed, &hudscript::onMenuPressed)
                                          .add("UpdateScore", &hudscript::UpdateScore)
                                          .add("UpdateCompleteScore", &hudscript::UpdateCompleteScore);
  return t;
}

}  // namespace game
