#pragma once
// What the menus chose travels into the level through this process-wide value; it is not saved
// and starts at 0 when the process starts.

namespace game {

class MissionSelection {
 public:
  // selected mission, 1..4; 0 until a mission is chosen
  static inline int MissionSelect = 0;
};

}  // namespace game
