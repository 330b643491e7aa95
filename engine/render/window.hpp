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

  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlVideo_ = false;
};

}  // namespace engine
