#pragma once
// The level screen of the multi-scene layout: the five levels of the chosen mission, opened by
// "LevelOpen", and the watch-a-video offer that opens one more.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"
#include "frontend/menu_support.hpp"
#include "state/constants.hpp"

namespace engine {
class AudioSource;
class Button;
}  // namespace engine

namespace game {

// LevelSelect, the chosen global level number, is the run's (state::LevelSelection).
class LevelSelection : public MenuScreen, public state::LevelSelection {
 public:
  engine::Ref<engine::GameObject> loading;
  std::vector<engine::Ref<engine::Button>> levelsContent;
  // The BRIEFING offered beside each of those buttons, in the same order (empty where a level has
  // none); it shows only while its level is open, as PLAY answers only then.
  std::vector<engine::Ref<engine::GameObject>> briefings;
  engine::Ref<engine::GameObject> unlockLevelBtn;
  engine::Ref<engine::GameObject> watchVideoPanel;
  // "LevelOpen" as read when the screen was created.
  int levelOpen = 0;

  // "LevelOpen" brought into 1..25.
  static int repairedLevelOpen(int stored);
  // How many levels of `mission` are open (may be below 0 or above 5).
  static int openLevelsIn(int levelOpen, int mission);
  // The mission the screen shows: the chosen one, or the first when none was chosen (the screen
  // opened straight from the command line).
  static int shownMission();

  void awake() override;
  void update() override;

  void OnBtnLevel(std::string levelName);
  void OnBtnBack();
  void OnLoading();
  void SceneChange(int SceneNo);
  void ShowRewardedVideo();
  void RewardedVideoCompleted() override;

  const engine::Operations& operations() const override;
};

}  // namespace game
