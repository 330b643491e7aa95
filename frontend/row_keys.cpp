/*
 * Recomputes every frame which listed keys the row's active buttons leave unused, then deals them
 * out in child order, so the buttons themselves hold the only record.
 */
#include "frontend/row_keys.hpp"

#include <algorithm>

#include "engine/ui/button.hpp"

namespace game {

std::vector<engine::KeyCode> digitKeys(int first, int last) {
  std::vector<engine::KeyCode> keys;
  // Relies on the digit codes running upward from Alpha0; 9 to 10 gives the keys 9 and 0.
  for (int d = first; d <= last; ++d)
    keys.push_back(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + d % 10));
  return keys;
}

void RowKeys::update() {
  std::vector<engine::KeyCode> free = keys;
  std::vector<engine::Button*> waiting;
  for (int i = 0; i < transform().childCount(); ++i) {
    engine::GameObject& child = transform().getChild(i)->gameObject();
    auto* b = child.getComponent<engine::Button>();
    if (!b || !child.activeSelf()) continue;
    if (b->shortcut == engine::KeyCode::None) waiting.push_back(b);
    else free.erase(std::remove(free.begin(), free.end(), b->shortcut), free.end());
  }
  // Buttons beyond the free keys wait for a later frame.
  for (size_t i = 0; i < waiting.size() && i < free.size(); ++i) waiting[i]->shortcut = free[i];
}

}  // namespace game
