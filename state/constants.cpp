/*
 * Writes each given part of a choice to all its copies: level 7 sets both LevelSelect and
 * selectedLevel to 7.
 */
#include "state/constants.hpp"

namespace game::state {

void select(const Choice& choice) {
  if (choice.mission) {
    MissionSelection::MissionSelect = *choice.mission;
    Constants::selectedMission = *choice.mission;
  }
  if (choice.level) {
    LevelSelection::LevelSelect = *choice.level;
    Constants::selectedLevel = *choice.level;
  }
  // PlayerSelection::SelectCount is not touched here.
  if (choice.vehicle) Constants::selectedCharacter = *choice.vehicle;
}

}  // namespace game::state
