#pragma once
// What the menus chose travels into the level through this process-wide value; it is not saved
// and starts at 0 when the process starts.

namespace game {

class PlayerSelection {
 public:
  // carousel position of the chosen vehicle, 0 = first
  static inline int SelectCount = 0;
};

}  // namespace game
