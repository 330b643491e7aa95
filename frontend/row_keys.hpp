#pragma once
// Keys for a row the game fills at run time (the more-games icons): each shown button of the row
// that has no key yet takes the next key of the list, in row order, as it arrives.
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"

namespace game {

// The digit keys first..last (0 counts after 9, as on the keyboard's top row).
std::vector<engine::KeyCode> digitKeys(int first, int last);

class RowKeys : public engine::Component {
 public:
  std::vector<engine::KeyCode> keys;

  void update() override;
};

}  // namespace game
