#pragma once
// What the menus chose travels into the level through this process-wide value; it is not saved
// and starts at 0 when the process starts.

namespace game {

class LevelSelection {
 public:
  // selected global level number, (mission - 1) * 5 + level
  static inline int LevelSelect = 0;
};

}  // namespace game
