#pragma once
// Everything the game remembers between runs is an integer under a fixed key in the engine's
// store. gameData is the facade over part of those keys: each operation reads or writes exactly
// one key and brings that key's default and limits with it.
#include <string>

namespace game {

// The keys, spelled once.
namespace keys {
inline constexpr const char* cash = "cash";
inline constexpr const char* milesDriven = "milesDriven";
inline constexpr const char* currentLevel = "currentLevel";
inline constexpr const char* currentMission = "currentMission";
inline constexpr const char* totalReward = "TotalReward";
inline constexpr const char* firstTime = "firstTime";
inline constexpr const char* rifleStatus = "rifleStatus";
inline constexpr const char* pistolStatus = "pistolStatus";
inline constexpr const char* rateUs = "rateUs";
inline constexpr const char* sound = "Sound";
inline constexpr const char* music = "Music";
inline constexpr const char* cashPref = "CashPref";
inline constexpr const char* levelOpen = "LevelOpen";
inline constexpr const char* missionOpen = "MissionOpen";
inline constexpr const char* bonusUnlock = "bonus_unlock";
inline constexpr const char* showConsent = "showConsent";
inline constexpr const char* setConsent = "setConsent";
// "Player" + n + "Buy": the vehicle at carousel position n - 1 is owned.
std::string playerBuy(int n);
}  // namespace keys

class gameData {
 public:
  gameData() = delete;

  static int GetMiles();
  static void SetMiles(int value);
  static int GetCoins();
  // A negative value lowers the balance; the sum is held at the 32-bit limits.
  static void AddCoins(int value);
  // Miles and the reward total change by adding too, held at the same limits.
  static void AddMiles(int value);
  static void AddRewardCoin(int value);
  static int GetFirstTimeStatus();
  static void SetFirstTimeStatus();
  static int GetCurrentLevel();
  // Values above 20 are ignored; there is no lower bound.
  static void SetCurrentLevel(int value);
  static int GetCurrentMission();
  // Values above 4 are ignored; there is no lower bound.
  static void SetCurrentMission(int value);
  static int GetRewardCoin();
  static void SetRewardCoin(int value);
  static void SetRifleEnabled();
  static int GetRifleEnabled();
  static void SetPistolEnabled();
  static int GetPistolEnabled();
  static void SetRateUs();
  static int GetRateUsStatus();
  static void SetSoundStatus(int value);
  static int GetSoundStatus();
  static void SetMusicStatus(int value);
  static int GetMusicStatus();

  // After global level `level` is completed with mission `mission` selected: "LevelOpen" rises to
  // level + 1 and, after the last level of a mission, "MissionOpen" rises to mission + 1. Nothing
  // here ever lowers either value, so replaying an old level changes nothing. Completing the last
  // level (every mission done) opens the bonus levels: "bonus_unlock" 1.
  static void UnlockProgress(int level, int mission);
};

}  // namespace game
