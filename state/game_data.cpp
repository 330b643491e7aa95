/*
 * Gives the game's saved integers their access functions. The calls go straight to the engine's
 * store, so no copy is held here that could fall out of step with it. Getters supply the value to
 * report while a key has never been written, and the adders start from that same value.
 * UnlockProgress is the operation that weighs several keys together, raising the unlock marks
 * after a completed level.
 */
#include "state/game_data.hpp"

#include "engine/store/key_value_store.hpp"
#include "state/constants.hpp"

namespace game {

using engine::Prefs;

std::string keys::playerBuy(int n) { return "Player" + std::to_string(n) + "Buy"; }

int gameData::GetMiles() { return Prefs::getInt(keys::milesDriven, 0); }
void gameData::SetMiles(int value) { Prefs::setInt(keys::milesDriven, value); }
int gameData::GetCoins() { return Prefs::getInt(keys::cash, 0); }
void gameData::AddCoins(int value) { Prefs::addInt(keys::cash, value, 0); }
void gameData::AddMiles(int value) { Prefs::addInt(keys::milesDriven, value, 0); }
int gameData::GetFirstTimeStatus() { return Prefs::getInt(keys::firstTime, 0); }
void gameData::SetFirstTimeStatus() { Prefs::setInt(keys::firstTime, 1); }
int gameData::GetCurrentLevel() { return Prefs::getInt(keys::currentLevel, 1); }
void gameData::SetCurrentLevel(int value) {
  // A refused value leaves the stored level as it was: asking for 21 after 20 stays at 20.
  if (value <= 20) Prefs::setInt(keys::currentLevel, value);
}
int gameData::GetCurrentMission() { return Prefs::getInt(keys::currentMission, 1); }
void gameData::SetCurrentMission(int value) {
  if (value <= 4) Prefs::setInt(keys::currentMission, value);
}
int gameData::GetRewardCoin() { return Prefs::getInt(keys::totalReward, 100); }
void gameData::SetRewardCoin(int value) { Prefs::setInt(keys::totalReward, value); }
// The 100 has to match GetRewardCoin's default: with nothing stored, adding 50 gives 150. Starting
// from 0 would make the total drop on the first add.
void gameData::AddRewardCoin(int value) { Prefs::addInt(keys::totalReward, value, 100); }
void gameData::SetRifleEnabled() { Prefs::setInt(keys::rifleStatus, 1); }
int gameData::GetRifleEnabled() { return Prefs::getInt(keys::rifleStatus, 0); }
void gameData::SetPistolEnabled() { Prefs::setInt(keys::pistolStatus, 1); }
int gameData::GetPistolEnabled() { return Prefs::getInt(keys::pistolStatus, 0); }
void gameData::SetRateUs() { Prefs::setInt(keys::rateUs, 1); }
int gameData::GetRateUsStatus() { return Prefs::getInt(keys::rateUs, 0); }
void gameData::SetSoundStatus(int value) { Prefs::setInt(keys::sound, value); }
int gameData::GetSoundStatus() { return Prefs::getInt(keys::sound, 1); }
void gameData::SetMusicStatus(int value) { Prefs::setInt(keys::music, value); }
int gameData::GetMusicStatus() { return Prefs::getInt(keys::music, 1); }

void gameData::UnlockProgress(int level, int mission) {
  // Saturating, so the largest int stays where it is instead of overflowing to a negative number.
  const int32_t nextLevel = engine::saturatingAdd(level, 1), nextMission = engine::saturatingAdd(mission, 1);
  // An unwritten mark reads as 0, so completing level 1 stores 2. With 7 stored, replaying level 3
  // offers 4 and nothing is written.
  if (Prefs::getInt(keys::levelOpen, 0) < nextLevel) Prefs::setInt(keys::levelOpen, nextLevel);
  // The level itself decides, not the possibly raised "LevelOpen".
  if (level % kLevelsPerMission == 0 && Prefs::getInt(keys::missionOpen, 0) < nextMission)
    Prefs::setInt(keys::missionOpen, nextMission);
  if (level >= kLastLevel) Prefs::setInt(keys::bonusUnlock, 1);
}

}  // namespace game
