#pragma once
// The single-scene front end: one scene with the play button, the vehicle cards, the mission
// panel and one level panel per mission. Coins here are "cash".
#include <string>

#include "engine/core/engine.hpp"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace game {

class menus : public engine::Component {
 public:
  engine::Ref<engine::Button> playBtn;
  engine::Ref<engine::GameObject> privacyPolicyButton;
  engine::Ref<engine::GameObject> playerSelection;
  engine::Ref<engine::GameObject> missionSelection;
  engine::Ref<engine::GameObject> mission1;
  engine::Ref<engine::GameObject> mission2;
  engine::Ref<engine::GameObject> mission3;
  engine::Ref<engine::GameObject> mission4;
  engine::Ref<engine::GameObject> ExitDialogue;
  engine::Ref<engine::AudioSource> btnClicked;
  engine::Ref<engine::Text> Wallet;
  engine::Ref<engine::Text> playerSelectionWallet;
  // The store identifier of the game; empty means the "packageName" setting.
  std::string PackageName;
  bool clearPrefs = false;

  void awake() override;
  void update() override;

  void OnplayBtn();
  void onMission1();
  void onMission2();
  void onMission3();
  void onMission4();
  void playerSelectionBack();
  void missionSelectionBack();
  void levelSelectionBack();
  // Back to the main menu this layout is opened from.
  void OnBackPressed();
  void OnExitPressed();
  void OnExitYes();
  void OnExitNo();
  void more_apps();
  void OnRateUsPressed();

  // The click every button of this layout makes.
  void playClick();

  const engine::Operations& operations() const override;

 private:
  void openMission(const engine::Ref<engine::GameObject>& panel);
};

}  // namespace game
