#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context.
#include <string>

#include "engine/math/math.hpp"

struct SDL_Window;

namespace engine {

struct WindowConfig {
  std::string title = "Metro Morph";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool vsync = true;
  bool fullscreen = false;  // the desktop's own mode, not a mode change
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False, with the reason in error, when there is no display or no OpenGL 3.3 context.
  bool open(const WindowConfig& config, std::string& error);
  void close();
  bool isOpen() const { return window_ != nullptr; }

  // Size of the drawable in pixels (may differ from the window size on high-density screens).
  Vec2 drawableSize() const;
  // Window coordinates (as mouse events report them) to drawable pixels.
  Vec2 pixelsPerPoint() const;
  void present();

  // Fullscreen at the desktop's resolution, or back to the window it was.
  void setFullscreen(bool on);
  bool fullscreen() const;
  // Whether the driver took the vsync request (false when it was off or refused).
  bool vsyncOn() const { return vsyncOn_; }
  // The refresh rate of the display the window is on; 0 when the display does not say.
  int displayRefreshRate() const;
  // The window's size in points while it is not fullscreen (what is remembered for next time).
  Vec2 windowedSize() const;

  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlVideo_ = false;
  bool vsyncOn_ = false;
};

}  // namespace engine
