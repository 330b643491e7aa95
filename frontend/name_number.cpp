/*
 * Parses the tail of a name strictly, returning no value rather than a partial number.
 */
#include "frontend/name_number.hpp"

#include <charconv>

namespace game {

std::optional<int> numberAfter(std::string_view text, size_t prefixLength) {
  if (text.size() <= prefixLength) return std::nullopt;
  std::string_view tail = text.substr(prefixLength);
  // std::from_chars accepts a minus but not a plus, so the plus is removed by hand; "+-4" must
  // then be refused explicitly.
  if (tail.front() == '+') {
    tail.remove_prefix(1);
    if (tail.empty() || tail.front() == '-') return std::nullopt;
  }
  int value = 0;
  const auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
  // Rejects leftovers such as "3a", where parsing stops early, and values too large for int.
  if (ec != std::errc() || end != tail.data() + tail.size()) return std::nullopt;
  return value;
}

}  // namespace game
