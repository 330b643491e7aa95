#pragma once
// The desktop client: the game's engine shown in a window, fed by the keyboard and the mouse.
// Without a window the same frames run headless.
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"

namespace engine {
struct WindowConfig;
}

namespace app {

class Client {
 public:
  explicit Client(engine::Engine& engine);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Opens the window and hooks drawing into the engine's frame. False, with the reason, when no
  // window can be opened (no display, no OpenGL 3.3); the client then stays headless.
  bool openWindow(const engine::WindowConfig& config, std::string& error);
  bool windowed() const;

  // Window events, then one engine frame (which draws into the back buffer when windowed).
  void frame(double deltaTime);
  // Shows the frame just drawn.
  void present();
  // Writes the frame just drawn (before present) as PNG.
  bool saveScreenshot(const std::filesystem::path& file, std::string& error);

  engine::Engine& engine() { return engine_; }

  // Called for every key the window reports, after Input has it (the game's keyboard shortcuts).
  void setKeyHandler(std::function<void(engine::KeyCode, bool down)> handler) { keyHandler_ = std::move(handler); }
  // Window point (top-left origin, as mouse events) to drawable pixels from the bottom-left.
  engine::Vec2 toWindowPixels(int x, int y) const;

 private:
  struct Desktop;
  void handleEvents();
  engine::Engine& engine_;
  std::unique_ptr<Desktop> desktop_;
  std::function<void(engine::KeyCode, bool)> keyHandler_;
  std::set<engine::KeyCode> swallowedKeys_;  // went to the platform's panels, so their release does too
  bool overlayHasPointer_ = false;
};

}  // namespace app
