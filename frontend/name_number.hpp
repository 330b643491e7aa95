#pragma once
// The menus and the briefing board read a number from the end of a name ("Mission3", "Level4",
// a scene's name): the characters after a fixed-length prefix must form a whole integer.
#include <optional>
#include <string_view>

namespace game {

// The integer formed by the characters of `text` after its first `prefixLength`; empty when the
// text is too short or the tail is not a whole number (a leading sign is allowed, nothing else).
std::optional<int> numberAfter(std::string_view text, size_t prefixLength);

}  // namespace game
