#pragma once
// The player vehicles as every scene shows them: the menus' carousel and cards, and the level's
// player list, so the vehicle a player picks is the one that appears in the level.
#include "engine/math/math.hpp"

namespace content {

inline constexpr int kVehicleCount = 3;
// Paint of each vehicle, in player-list order.
inline constexpr engine::Color kVehicleColours[kVehicleCount] = {
    {0.95f, 0.8f, 0.1f, 1}, {0.85f, 0.15f, 0.15f, 1}, {0.15f, 0.4f, 0.9f, 1}};
// The model of each vehicle under content/models/ (its wings are "<name>_wings"), painted as above.
inline constexpr const char* kVehicleModels[kVehicleCount] = {"street_flyer", "sky_cruiser", "thunder_wing"};

}  // namespace content
