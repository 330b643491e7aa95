#pragma once
// The player vehicle's referee: health, wrecks, water, the city premises, the pickups and
// passengers of delivery levels, and the finish line, where the level is won if no rival is
// ahead. Every outcome goes through the level's HUD.
#include "engine/core/engine.hpp"

namespace engine {
class Image;
class Camera;
}  // namespace engine

namespace game {

class hudscript;
class levelSpawner;

class RaceHandler : public engine::Component {
 public:
  float maxHealth = 10;
  float currentHealth = 10;
  engine::Ref<engine::Image> healthProgress;  // fill = currentHealth / 10
  bool inCityPresmises = true;
  bool gameFinished = false;
  int CarsInFront = 0;            // rivals ahead; kept by the rivals' rankings
  int checkpointCountPlayer = 0;  // "RankCounter" checkpoints passed in order
  int previousCheckpoint = 0;     // number of the checkpoint last counted
  engine::Ref<engine::GameObject> mainPlayer;
  engine::Ref<levelSpawner> spawner;
  engine::Ref<hudscript> hud;
  engine::Ref<engine::GameObject> carControlsCanvas;
  engine::Ref<engine::GameObject> flyingCanvas;
  engine::Ref<engine::Camera> carCamera, FinishCam, pickupCam;
  engine::Ref<engine::GameObject> wings;
  engine::Template explosion;
  engine::Template wreck;
  engine::Template splash;  // where the vehicle goes into the water
  // Real seconds the splash takes to rise and fall before the failure's panel and its ad cover it.
  float splashWait = 1.5f;

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;

  void showRewardedMediataAd();
  void Revive();

  const engine::Operations& operations() const override;

 private:
  void Wreck();
  void freeze(bool on);
  void setDriving(bool on);
  int passengers() const;
  engine::Routine failureWait();
  engine::Routine waterFailure();
  engine::Routine completeWait();
  engine::Routine pickupPause();
  engine::Routine boarded(int index);
  bool drivingMode() const;
  int rewardedSubscription_ = 0;
};

}  // namespace game
