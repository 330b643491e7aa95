#pragma once
// Small rules of the level screens, kept apart from the components so each reads as one line
// of the behaviour.
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The "you are better than" line for a coin balance after a level's reward; none for a
// balance in no band (150..199 has none).
std::optional<std::string> motivationFor(int balance);

// Robot-elimination lists have five entries, one per level of a mission: entry i belongs to
// global level i + 1, i + 6, i + 11 and i + 16.
bool matchesLevel(int index, int level);

// The level clock's label: seconds left rounded to the nearest whole number (halves to the even
// neighbour), at least three digits, then "/" and the full time the same way: "087/150".
std::string clockText(float secondsLeft, float maxTime);

// The robot-elimination clock for the level most recently completed: 150 s after levels 1..10,
// 120 s after 11..15, the scene's own value otherwise.
float levelClockFor(int levelNo, float sceneMaxTime);

// The number a "RankCounter" checkpoint carries after its 9-character prefix; none when the
// name has no number there.
std::optional<int> checkpointNumber(std::string_view objectName);

}  // namespace game
