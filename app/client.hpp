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

class Keyboard;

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

  // Window events, then one engine frame (which draws into the back buffer when windowed). The
  // frame presented before is shown between this frame's logic and its drawing, so the renderer
  // draws the one while the game works out the next.
  void frame(double deltaTime);
  // Marks the frame just drawn as finished: it goes on screen during the next frame.
  void present();
  // Shows the frame just drawn at once (a last frame, or one a test looks at on the screen).
  void showNow();
  // Writes the frame just drawn (before present) as PNG.
  bool saveScreenshot(const std::filesystem::path& file, std::string& error);

  // The frame rate an open-ended run keeps to (see FramePacer::capFor); 60 without a window.
  double frameCap() const;
  // Fullscreen on or off (F11 and Alt+Enter do this too).
  void setFullscreen(bool on);
  bool fullscreen() const;
  // The window's size while it was last not fullscreen, to remember for the next run.
  engine::Vec2 windowedSize() const;
  // The frame-rate overlay (F3, or the showFps setting).
  void showFrameRate(bool on);
  bool showingFrameRate() const;
  // Game controllers connected now.
  int gamepads() const;
  // The keyboard's map of the window (null without one).
  Keyboard* keyboard();

  engine::Engine& engine() { return engine_; }

  // Called for every key the window reports, after Input has it (the game's keyboard shortcuts).
  void setKeyHandler(std::function<void(engine::KeyCode, bool down)> handler) { keyHandler_ = std::move(handler); }
  // Window point (top-left origin, as mouse events) to drawable pixels from the bottom-left.
  engine::Vec2 toWindowPixels(int x, int y) const;

 private:
  struct Desktop;
  void handleEvents();
  // A key going down or up, from the keyboard or standing in for a pad's control.
  void pressKey(engine::KeyCode key, bool down);
  engine::Engine& engine_;
  std::unique_ptr<Desktop> desktop_;
  bool presented_ = false;  // a finished frame waits to be shown
  std::function<void(engine::KeyCode, bool)> keyHandler_;
  std::set<engine::KeyCode> swallowedKeys_;  // went to the platform's panels, so their release does too
  bool overlayHasPointer_ = false;
};

}  // namespace app
