#include "engine/render/window.hpp"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/render/gl.hpp"

#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>

// SDL's D-Bus connection and Mesa's driver keep a few allocations until the process ends; they are
// not ours, so the leak checker of sanitized builds leaves them out.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libGLX_mesa.so\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace engine {

namespace {
void keepDriverForLeakReports() {
#ifdef __SANITIZE_ADDRESS__
  // Mesa unloads its driver with the last window; kept mapped, the leak checker can still tell
  // the driver's leftovers from ours.
  for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
    if (::dlopen(driver, RTLD_NOW | RTLD_NODELETE)) break;
#endif
}
}  // namespace

Window::~Window() { close(); }

bool Window::open(const WindowConfig& config, std::string& error) {
  close();
  // Without a display server named there is nothing to open; asking SDL would only probe drivers.
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    error = "no display";
    return false;
  }
  // With only an X display named, go straight to it rather than probing for Wayland first.
  if (set("DISPLAY") && !set("WAYLAND_DISPLAY")) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
  keepDriverForLeakReports();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display (") + SDL_GetError() + ")";
    if (SDL_WasInit(0) == 0) SDL_Quit();
    return false;
  }
  sdlVideo_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config.width, config.height, flags);
  if (!window_) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  vsyncOn_ = config.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!config.vsync) SDL_GL_SetSwapInterval(0);
  if (config.vsync && !vsyncOn_) logWarning("Vsync refused by the driver (", SDL_GetError(), ")");
  SDL_SetWindowMinimumSize(window_, 320, 180);
  log("Window ", config.width, " x ", config.height, ", OpenGL ",
      reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

void Window::close() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last subsystem out also shuts SDL's helpers down (its D-Bus connection among them).
    if (SDL_WasInit(0) == 0) SDL_Quit();
  }
  sdlVideo_ = false;
}

Vec2 Window::drawableSize() const {
  if (!window_) return {0, 0};
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::pixelsPerPoint() const {
  if (!window_) return {1, 1};
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const Vec2 d = drawableSize();
  return {w > 0 ? d.x / w : 1.0f, h > 0 ? d.y / h : 1.0f};
}

void Window::setFullscreen(bool on) {
  if (!window_ || on == fullscreen()) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    logWarning("Cannot switch fullscreen ", on ? "on" : "off", ": ", SDL_GetError());
}

bool Window::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

int Window::displayRefreshRate() const {
  SDL_DisplayMode mode;
  if (!window_) return 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

Vec2 Window::windowedSize() const {
  if (!window_) return {0, 0};
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace engine
