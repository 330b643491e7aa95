#include "app/client.hpp"

#include "engine/core/log.hpp"

#ifdef MM_DESKTOP
#include <SDL.h>

#include "engine/render/render_system.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/window.hpp"
#endif

namespace app {

#ifdef MM_DESKTOP
struct Client::Desktop {
  engine::Window window;
  engine::RenderSystem* render = nullptr;
};
#else
struct Client::Desktop {};
#endif

Client::Client(engine::Engine& engine) : engine_(engine) {}

Client::~Client() {
#ifdef MM_DESKTOP
  // GL resources go while their context still exists.
  if (desktop_ && desktop_->render) desktop_->render->detach();
#endif
}

bool Client::windowed() const { return desktop_ != nullptr; }

bool Client::openWindow(const engine::WindowConfig& config, std::string& error) {
#ifdef MM_DESKTOP
  auto d = std::make_unique<Desktop>();
  if (!d->window.open(config, error)) return false;
  d->render = &engine_.system<engine::RenderSystem>();
  if (!d->render->attach(d->window)) {
    error = "the renderer cannot start on this OpenGL context";
    return false;
  }
  desktop_ = std::move(d);
  return true;
#else
  (void)config;
  error = "this build has no window support";
  return false;
#endif
}

void Client::handleEvents() {
#ifdef MM_DESKTOP
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) engine_.requestQuit();
  }
#endif
}

void Client::frame(double deltaTime) {
  if (desktop_) handleEvents();
  engine_.frame(deltaTime);
}

void Client::present() {
#ifdef MM_DESKTOP
  if (desktop_) desktop_->window.present();
#endif
}

bool Client::saveScreenshot(const std::filesystem::path& file, std::string& error) {
#ifdef MM_DESKTOP
  if (!desktop_) {
    error = "a screenshot needs a window";
    return false;
  }
  const engine::Vec2 size = desktop_->window.drawableSize();
  return engine::writePng(file, engine::readFramebuffer(static_cast<int>(size.x), static_cast<int>(size.y)),
                          error);
#else
  (void)file;
  error = "a screenshot needs a window";
  return false;
#endif
}

}  // namespace app
