#pragma once
// Screens as a player sees them: every shown button lies on the screen, clear of the ad banner
// strip along the bottom, and no two shown buttons cover each other, so each one can be pressed
// where it is drawn; with texts, no shown text runs under a shown button either.
#include <string>
#include <vector>

#include "engine/ui/button.hpp"

namespace test {

// The banner strip the desktop client draws over the bottom of every screen.
inline constexpr float kBannerHeight = 60;

bool overlaps(const engine::Rect& a, const engine::Rect& b);
// Every button that is active and enabled in the scene.
std::vector<engine::Button*> shownButtons();
// Checks the shown buttons (and, with texts, the shown texts against them) of the screen now up;
// `screen` names it in each failure.
void expectLaidOut(const std::string& screen, bool withTexts = false);

}  // namespace test
