#pragma once
// Tells the player, once per run, on screen, when progress cannot be saved (no data folder, a
// full disk, a read-only folder, another copy of the game): a toast with the store's reason.
#include "engine/core/engine.hpp"

namespace engine {

class SaveNotice : public System {
 public:
  void poll() override;
  static std::string text(const std::string& trouble) { return "Progress cannot be saved: " + trouble; }

 private:
  bool shown_ = false;
};

}  // namespace engine
