/*
 * Stateless helpers that turn a balance, a level number, clock values or an object name into the
 * text or number a level screen needs, so they can be called in any order. Only clockText builds
 * on another function here, running threeDigits once for each side of the slash. Where a lookup
 * has no answer, it gives an empty optional rather than a default.
 */
#include "level/level_rules.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game {

std::optional<std::string> motivationFor(int balance) {
  struct Band {
    int from, to;  // inclusive
    const char* text;
  };
  // The outer bands reach the lowest and highest int, so a negative or huge balance still finds a
  // line.
  static constexpr Band bands[] = {
      {-2147483647 - 1, 49, "you are better than 10%"}, {50, 99, "you are better than 20%"},
      {100, 149, "you are better than 30%"},           {200, 249, "you are better than 40%"},
      {250, 299, "you are better than 50%"},           {300, 349, "you are better than 60%"},
      {350, 399, "you are better than 70%"},           {400, 2147483647, "you are better than 80%"},
  };
  for (const auto& b : bands)
    if (balance >= b.from && balance <= b.to) return std::string(b.text);
  return std::nullopt;
}

bool matchesLevel(int index, int level) {
  // Index 2, for example, matches levels 3, 8, 13 and 18.
  return level == index + 1 || level == index + 6 || level == index + 11 || level == index + 16;
}

namespace {
std::string threeDigits(float v) {
  // nearbyint rounds halves to even in the default rounding mode.
  const double r = std::nearbyint(static_cast<double>(v));
  // Tested before the cast, because converting NaN or infinity to an integer is undefined.
  if (!std::isfinite(r)) return "000";
  const long long n = static_cast<long long>(r);
  char buf[32];
  // The sign stands outside the padding, so -5 gives "-005"; "%03lld" alone would give "-05".
  std::snprintf(buf, sizeof buf, n < 0 ? "-%03lld" : "%03lld", std::llabs(n));
  return buf;
}
}  // namespace

std::string clockText(float secondsLeft, float maxTime) { return threeDigits(secondsLeft) + "/" + threeDigits(maxTime); }

float levelClockFor(int levelNo, float sceneMaxTime) {
  if (levelNo >= 1 && levelNo <= 10) return 150;
  if (levelNo >= 11 && levelNo <= 15) return 120;
  return sceneMaxTime;
}

std::optional<int> checkpointNumber(std::string_view objectName) {
  if (objectName.size() <= 9) return std::nullopt;
  const std::string_view digits = objectName.substr(9);
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole tail must be a number that fits an int: "12" passes, while "12a" stops early and
  // gives none.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

}  // namespace game
