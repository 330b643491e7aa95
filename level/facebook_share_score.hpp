#pragma once
// The share button of the robot-elimination levels: opens the social network's feed dialog
// with the player's progress as its caption.
#include <string>

#include "engine/core/engine.hpp"

namespace game {

class FacebookShareScore : public engine::Component {
 public:
  std::string AppID;  // defaults from the product settings when the component wakes
  std::string Link;
  std::string Picture;
  std::string Name = "My New Score";
  std::string Caption = "I just got +99 score friends! Can you beat it?";
  std::string Description = "Enjoy fun, free games! Challenge yourself or share with friends. Fun and easy-to-use game.";

  void awake() override;
  void ShareScoreOnFB();
  // The dialog address ShareScoreOnFB opens; every value is percent-encoded.
  std::string shareAddress() const;

  const engine::Operations& operations() const override;
};

}  // namespace game
