#pragma once
// The player vehicles as every scene shows them: the menus' carousel and cards, and the level's
// player list, so the vehicle a player picks is the one that appears in the level.
#include "engine/math/math.hpp"

namespace content {

inline constexpr int kVehicleCount = 3;
// Paint of each vehicle, in player-list order.
inline constexpr engine::Color kVehicleColours[kVehicleCount] = {
    {0.95f, 0.8f, 0.1f, 1}, {0.85f, 0.15f, 0.15f, 1}, {0.15f, 0.4f, 0.9f, 1}};
// What the garage and the level's vehicle panels call each vehicle, and what they say of it.
inline constexpr const char* kVehicleNames[kVehicleCount] = {"Street Flyer", "Sky Cruiser", "Thunder Wing"};
inline constexpr const char* kVehicleShortNames[kVehicleCount] = {"FLYER", "CRUISER", "THUNDER"};
inline constexpr const char* kVehicleFeatures[kVehicleCount] = {
    "Speed 3  Armour 2  Flight 3", "Speed 4  Armour 3  Flight 4", "Speed 5  Armour 4  Flight 5"};
// The model of each vehicle under content/models/ (its wings are "<name>_wings"), painted as above.
inline constexpr const char* kVehicleModels[kVehicleCount] = {"street_flyer", "sky_cruiser", "thunder_wing"};

}  // namespace content
