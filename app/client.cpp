/*
 * Runs the engine frame by frame and, once a window is open, feeds it SDL events and puts its
 * drawing on screen. Keys from the keyboard and from pads meet in pressKey, which lets ad panels
 * and the exit dialog take them before the input system, the keyboard map and the key handler see
 * them. frame handles events, updates the game, shows the frame marked earlier and then draws the
 * new one, so the caller marks a frame with present after drawing it. Whether desktop_ is null
 * decides between windowed and headless behaviour throughout.
 */
#include "app/client.hpp"

#include <algorithm>

#include "app/frame_pacer.hpp"
#include "app/keyboard.hpp"
#include "engine/core/log.hpp"

#ifdef MM_DESKTOP
#include <SDL.h>

#include <cstdio>

#include "app/gamepad.hpp"
#include "app/help_overlay.hpp"
#include "engine/input/input.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/platform/ad_mediation.hpp"
#include "engine/platform/android_bridge.hpp"
#include "engine/render/platform_overlay.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sdl_audio.hpp"
#include "engine/render/widget_painter.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/event_system.hpp"
#endif

namespace app {

#ifdef MM_DESKTOP
// Everything that exists only with a window. Members are destroyed in reverse order, so gamepads,
// which is built from keyboard, goes before it, and window goes last.
struct Client::Desktop {
  engine::Window window;
  // Borrowed from the engine, which owns its systems; set before the renderer is attached to the
  // window.
  engine::RenderSystem* render = nullptr;
  engine::SdlAudioBackend* audio = nullptr;  // owned by the engine's audio system
  Keyboard keyboard;
  std::unique_ptr<Gamepads> gamepads;
  bool help = false;
  double helpHintUntil = 6;  // seconds of real time the "F1" hint shows after the start
  engine::Vec2 windowedSize;
  // The frame-rate overlay: frames counted over the last half second of real time.
  bool showFps = false;
  double fpsSince = 0;
  int fpsFrames = 0;
  double fps = 0;
};

namespace {
void paintFrameRate(engine::UiRenderer& ui, double fps) {
  const engine::Vec2 w = ui.windowSize();
  // Sizes are written for a 1280x720 window and scaled by the tighter side: 2560x1080 gives min(2,
  // 1.5) = 1.5, so the 140-wide box becomes 210 pixels wide.
  const float u = std::min(w.x / 1280.0f, w.y / 720.0f);
  char text[32];
  std::snprintf(text, sizeof text, "%.0f fps", fps);
  ui.fillRect({w.x - 150 * u, 10 * u}, {w.x - 10 * u, 46 * u}, {0, 0, 0, 0.55f}, 6 * u);
  ui.text({w.x - 138 * u, 16 * u}, 24 * u, {0.7f, 1, 0.7f, 1}, text);
}


// An ad panel showing at the same time wins: while it is up, the dialog's answer keys neither work
// nor show their badges.
bool exitDialogOnTop() {
  return engine::NativeDialogs::exitDialogShowing() && engine::AdMediation::panel().kind == engine::AdPanelKind::None;
}

// A key's name in the top-right corner of an overlay button, as the game's buttons show theirs.
void paintBadge(engine::UiRenderer& ui, const engine::PlatformOverlay::Box& button, const std::string& label) {
  const engine::Vec2 w = ui.windowSize();
  // The badge is 18 pixels at 1280x720 and scales with the window, but stays at 12 or more to be
  // readable: at 640x360 the scaled 9 is raised to 12.
  engine::paintKeyBadge(ui, {button.max.x, button.min.y}, std::max(12.0f, 18 * std::min(w.x / 1280.0f, w.y / 720.0f)),
                        label);
}

// The scancode of a key of ours (the inverse of keyOf below).
SDL_Scancode scancodeOf(engine::KeyCode k);

// Letters and digits are named as the player's layout has them (the key in W's place is "Z" on
// a French keyboard); the other keys keep our short names.
std::string layoutName(engine::KeyCode k) {
  const bool letterOrDigit = (k >= engine::KeyCode::A && k <= engine::KeyCode::Z) ||
                             (k >= engine::KeyCode::Alpha0 && k <= engine::KeyCode::Alpha9);
  if (letterOrDigit) {
    // SDL gives an empty name for a key without one; the short name below then stands in.
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(scancodeOf(k)));
    if (name && *name) return name;
  }
  return keyName(k);
}
}  // namespace
#else
// Builds without window support still need a complete type for the unique_ptr; there desktop_
// stays null, since openWindow fails.
struct Client::Desktop {};
#endif

Client::Client(engine::Engine& engine) : engine_(engine) {}

// The body runs before desktop_ and the window inside it are destroyed, which is what puts the
// detach first.
Client::~Client() {
#ifdef MM_DESKTOP
  // GL resources go while their context still exists.
  if (desktop_ && desktop_->render) desktop_->render->detach();
#endif
}

bool Client::windowed() const { return desktop_ != nullptr; }

bool Client::openWindow(const engine::WindowConfig& config, std::string& error) {
#ifdef MM_DESKTOP
  // Built in a local and moved into desktop_ only at the end, so a window or renderer that fails
  // to start leaves the client headless instead of half set up.
  auto d = std::make_unique<Desktop>();
  if (!d->window.open(config, error)) return false;
  d->render = &engine_.system<engine::RenderSystem>();
  if (!d->render->attach(d->window)) {
    error = "the renderer cannot start on this OpenGL context";
    return false;
  }
  // The layers and the label callback capture this raw pointer. Moving the unique_ptr into
  // desktop_ later does not move the object, so the pointer stays good.
  Desktop* desktop = d.get();
  d->windowedSize = d->window.windowedSize();
  d->keyboard.setKeyNamer(layoutName);
  d->render->widgetPainter()->keyLabel = [desktop](engine::Widget& w) { return desktop->keyboard.labelFor(w); };
  d->render->addLayer([desktop](engine::UiRenderer& ui) {
    if (desktop->showFps) paintFrameRate(ui, desktop->fps);
  });
  d->render->addTopLayer([desktop](engine::UiRenderer& ui) {
    if (!exitDialogOnTop()) return;
    const auto l = engine::PlatformOverlay::layout(ui.windowSize());
    paintBadge(ui, l.dialogYes, desktop->keyboard.nameOf(kExitYes));
    paintBadge(ui, l.dialogNo, desktop->keyboard.nameOf(kExitNo));
  });
  d->render->addTopLayer([this, desktop](engine::UiRenderer& ui) {
    const bool hint = engine_.realtimeSinceStartup() < desktop->helpHintUntil;
    if (!desktop->help && !hint) return;
    paintHelp(ui, helpLines([desktop](engine::KeyCode k) { return desktop->keyboard.nameOf(k); }), desktop->help,
              hint);
  });
  // Pad controls arrive as key codes through pressKey, so the panels and dialogs hold them back
  // just as they do real keys.
  d->gamepads = std::make_unique<Gamepads>(d->keyboard, [this](engine::KeyCode k, bool down) { pressKey(k, down); });
  if (std::string padError; !d->gamepads->start(padError))
    engine::logWarning("No gamepads (", padError, "): the keyboard and mouse play");
  // Sound is heard when a device opens; otherwise plays are recorded as in a headless run.
  std::string audioError;
  if (auto audio = engine::SdlAudioBackend::open(audioError)) {
    // Taken before ownership passes to the audio system. Without a sound device it stays null, and
    // frame then skips placing the listener.
    d->audio = audio.get();
    engine_.system<engine::AudioSystem>().setBackend(std::move(audio));
  } else {
    engine::logWarning("No sound device (", audioError, "): sounds are not heard");
  }
  desktop_ = std::move(d);
  return true;
#else
  (void)config;
  error = "this build has no window support";
  return false;
#endif
}

#ifdef MM_DESKTOP
namespace {
// Covers letters and digits only, which is what layoutName asks for; other keys give
// SDL_SCANCODE_UNKNOWN. The offsets rely on both enums listing A to Z and 1 to 9 without gaps: C
// is A + 2 in each.
SDL_Scancode scancodeOf(engine::KeyCode k) {
  using engine::KeyCode;
  if (k >= KeyCode::A && k <= KeyCode::Z)
    return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (static_cast<int>(k) - static_cast<int>(KeyCode::A)));
  if (k >= KeyCode::Alpha1 && k <= KeyCode::Alpha9)
    return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (static_cast<int>(k) - static_cast<int>(KeyCode::Alpha1)));
  // SDL places 0 after 9, while our key codes place it before 1, so it cannot share the offset of
  // the other digits.
  if (k == KeyCode::Alpha0) return SDL_SCANCODE_0;
  return SDL_SCANCODE_UNKNOWN;
}

// Maps by the key's place on the board, not by the letter printed on it, so the controls keep
// their positions on any layout. Keys without a counterpart give None, which handleEvents drops.
engine::KeyCode keyOf(SDL_Scancode s) {
  using engine::KeyCode;
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    // Both Enter keys become one key code, so the game cannot tell them apart; the same goes for
    // Escape and the back key below.
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}
}  // namespace

// Needs an open window. With 2 pixels per point and a drawable 1440 pixels high, the point (100,
// 50) becomes (200, 1440 - 100) = (200, 1340).
engine::Vec2 Client::toWindowPixels(int x, int y) const {
  // Mouse events come in window points from the top-left; input wants pixels from the bottom-left.
  const engine::Vec2 scale = desktop_->window.pixelsPerPoint();
  const engine::Vec2 size = desktop_->window.drawableSize();
  return {static_cast<float>(x) * scale.x, size.y - static_cast<float>(y) * scale.y};
}
#endif

void Client::handleEvents() {
#ifdef MM_DESKTOP
  auto& input = engine_.system<engine::InputSystem>();
  auto& pointer = desktop_->render->pointer;
  const engine::Vec2 size = desktop_->window.drawableSize();
  input.setScreenSize(size);
  auto reference = [&](const engine::Vec2& px) { return engine::Canvas::windowToReference(px, size); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Pads see each event first; one they take does not reach the switch.
    if (desktop_->gamepads && desktop_->gamepads->handle(e)) continue;
    switch (e.type) {
      case SDL_QUIT: engine_.requestQuit(); break;
      case SDL_WINDOWEVENT:
        // Releases that happen while another window has the focus are not reported here, so
        // whatever is held is let go now; otherwise a key or pedal would stay down until pressed
        // again.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          input.releaseAll();
          pointer.held = false;
          desktop_->keyboard.releaseAll();
          if (desktop_->gamepads) desktop_->gamepads->releaseAll();
        }
        // Sizes reported in fullscreen are ignored, so the remembered size remains that of the
        // window.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !desktop_->window.fullscreen())
          desktop_->windowedSize = desktop_->window.windowedSize();
        break;
      case SDL_KEYDOWN:
        desktop_->keyboard.usePad(false);
        // Auto-repeat is dropped: a held key counts as one press, and a toggle such as F3 flips
        // once.
        if (!e.key.repeat)
          if (const engine::KeyCode k = keyOf(e.key.keysym.scancode); k != engine::KeyCode::None) {
            // F11 and Alt+Enter switch fullscreen; that Enter is not the game's.
            const bool altEnter = k == engine::KeyCode::Return && (e.key.keysym.mod & KMOD_ALT);
            if (k == engine::KeyCode::F11 || altEnter) {
              setFullscreen(!fullscreen());
              // The press never reaches pressKey, so its release has to be swallowed too, or the
              // game would get a key-up without a key-down.
              swallowedKeys_.insert(k);
              break;
            }
            // F3 is not swallowed: it also continues through pressKey like an ordinary key.
            if (k == engine::KeyCode::F3) desktop_->showFps = !desktop_->showFps;
            pressKey(k, true);
          }
        break;
      case SDL_KEYUP:
        if (const engine::KeyCode k = keyOf(e.key.keysym.scancode); k != engine::KeyCode::None) pressKey(k, false);
        break;
      case SDL_MOUSEMOTION: {
        const engine::Vec2 p = toWindowPixels(e.motion.x, e.motion.y);
        pointer.known = true;
        pointer.position = reference(p);
        // While the overlay owns the press, the drawn pointer still follows the mouse but the
        // game's input sees no movement.
        if (!overlayHasPointer_) input.pointerMove(0, p);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          // Ad panels and the exit dialog take every press while they show.
          const engine::Vec2 scale = desktop_->window.pixelsPerPoint();
          // The overlay works in window points, so the drawable size is converted back: 2560
          // pixels at 2 per point are 1280 points.
          if (engine::PlatformOverlay::press({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                             {size.x / scale.x, size.y / scale.y})) {
            overlayHasPointer_ = true;
            break;
          }
          const engine::Vec2 p = toWindowPixels(e.button.x, e.button.y);
          pointer.known = true;
          pointer.position = reference(p);
          pointer.held = true;
          pointer.pressed = engine_.system<engine::EventSystem>().buttonAt(pointer.position);
          input.pointerDown(0, p);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // Where the press went decides where the release goes, not what shows now: the press may
        // have closed the panel, and the game must not get a pointer-up for a press it never had.
        if (e.button.button == SDL_BUTTON_LEFT && overlayHasPointer_) {
          overlayHasPointer_ = false;
        } else if (e.button.button == SDL_BUTTON_LEFT) {
          const engine::Vec2 p = toWindowPixels(e.button.x, e.button.y);
          pointer.position = reference(p);
          pointer.held = false;
          input.pointerUp(0, p);
        }
        break;
      default: break;
    }
  }
#endif
}

// The checks on a press run from the most specific taker to the most general, and a key taken by
// one goes into swallowedKeys_ and no further. What passes them all goes to the input system, the
// keyboard map and the handler, in that order.
void Client::pressKey(engine::KeyCode k, bool down) {
#ifdef MM_DESKTOP
  auto& input = engine_.system<engine::InputSystem>();
  if (down) {
    // The back key closes the exit dialog or an interstitial instead of reaching the game underneath.
    if (k == engine::kBackKey && engine::PlatformOverlay::backKey()) {
      swallowedKeys_.insert(k);
      return;
    }
    // Has to come before the modal check below, which would swallow the answer keys along with the
    // rest.
    if ((k == kExitYes || k == kExitNo) && exitDialogOnTop()) {
      engine::NativeDialogs::answerExitDialog(k == kExitYes);
      swallowedKeys_.insert(k);
      return;
    }
    // Nor does any other key reach the screen under an ad panel or the exit dialog (Enter pressed
    // PLAY, then SELECT, under them); F1's key list is the window's own.
    if (k != engine::KeyCode::F1 && engine::PlatformOverlay::modal()) {
      swallowedKeys_.insert(k);
      return;
    }
    if (k == engine::KeyCode::F1) desktop_->help = !desktop_->help;
    input.keyDown(k);
  } else {
    // erase returns 1 if the press was swallowed. This holds even when the dialog has closed in
    // between: Escape closes it on the way down, and its release is still kept from the game.
    if (swallowedKeys_.erase(k)) return;
    input.keyUp(k);
  }
  desktop_->keyboard.keyChanged(k, down);
  if (keyHandler_) keyHandler_(k, down);
#else
  (void)k;
  (void)down;
#endif
}

double Client::frameCap() const {
#ifdef MM_DESKTOP
  if (desktop_) return FramePacer::capFor(desktop_->window.displayRefreshRate(), desktop_->window.vsyncOn());
#endif
  return FramePacer::capFor(0, false);
}

void Client::setFullscreen(bool on) {
#ifdef MM_DESKTOP
  if (!desktop_) return;
  desktop_->window.setFullscreen(on);
  engine::log(on ? "Fullscreen" : "Windowed");
#else
  (void)on;
#endif
}

bool Client::fullscreen() const {
#ifdef MM_DESKTOP
  return desktop_ && desktop_->window.fullscreen();
#else
  return false;
#endif
}

engine::Vec2 Client::windowedSize() const {
#ifdef MM_DESKTOP
  if (desktop_) return desktop_->windowedSize;
#endif
  return {0, 0};
}

void Client::showFrameRate(bool on) {
#ifdef MM_DESKTOP
  if (desktop_) desktop_->showFps = on;
#else
  (void)on;
#endif
}

bool Client::showingFrameRate() const {
#ifdef MM_DESKTOP
  return desktop_ && desktop_->showFps;
#else
  return false;
#endif
}

Keyboard* Client::keyboard() {
#ifdef MM_DESKTOP
  if (desktop_) return &desktop_->keyboard;
#endif
  return nullptr;
}

int Client::gamepads() const {
#ifdef MM_DESKTOP
  if (desktop_ && desktop_->gamepads) return desktop_->gamepads->connected();
#endif
  return 0;
}

void Client::frame(double deltaTime) {
  if (desktop_) handleEvents();
#ifdef MM_DESKTOP
  if (desktop_) {
    // Comes after the events and before the update, so the keyboard map works on this frame's keys
    // and the game sees the result in the same frame.
    desktop_->keyboard.beforeFrame(static_cast<float>(deltaTime));
    Desktop& d = *desktop_;
    ++d.fpsFrames;
    const double now = engine_.realtimeSinceStartup();
    // Divides by the time that really passed, since the interval ends on the first frame past the
    // half second: 31 frames in 0.517 s show as 60.
    if (now - d.fpsSince >= 0.5) {
      d.fps = d.fpsFrames / (now - d.fpsSince);
      d.fpsFrames = 0;
      d.fpsSince = now;
    }
  }
#endif
  engine_.update(deltaTime);
#ifdef MM_DESKTOP
  // Has to precede render, which draws over the back buffer holding the finished frame. On the
  // first frame nothing has been marked yet, so nothing is swapped.
  if (desktop_ && presented_) desktop_->window.present();
  presented_ = false;
#endif
  engine_.render();
#ifdef MM_DESKTOP
  // Follows the update, so sounds are heard from where the camera is now. Without a viewing camera
  // the listener stays where it was last put.
  if (desktop_ && desktop_->audio)
    if (engine::Camera* ears = engine::Camera::viewing())
      desktop_->audio->setListener(ears->transform().position(), ears->transform().rotation());
#endif
}

void Client::present() { presented_ = true; }

void Client::showNow() {
#ifdef MM_DESKTOP
  if (desktop_) desktop_->window.present();
#endif
  // Clears the mark so that the next frame does not swap again; after a swap the back buffer's
  // contents are undefined.
  presented_ = false;
}

bool Client::saveScreenshot(const std::filesystem::path& file, std::string& error) {
#ifdef MM_DESKTOP
  if (!desktop_) {
    error = "a screenshot needs a window";
    return false;
  }
  // The size is in pixels, not window points, so a high-density screen is captured whole. After a
  // swap the back buffer may no longer hold the frame, hence the call before present.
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
