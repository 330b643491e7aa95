#include "engine/render/render_system.hpp"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/settings.hpp"
#include "engine/fx/minimap_view.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/platform_overlay.hpp"

namespace engine {

namespace {
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The threads Mesa's software renderer draws with: LP_NUM_THREADS when set, else the processors
// this process may run on.
int softwareRendererThreads() {
  if (const char* n = std::getenv("LP_NUM_THREADS"); n && *n) return std::max(std::atoi(n), 1);
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

// What a slower machine may turn down: --set shadowMapSize=0 (or 512), shadowDistance=40,
// msaaSamples=0; "auto" (or no setting) keeps the renderer's choice. Mesa's software renderer (no
// graphics card, or a virtual display) starts lower: multisampling triples its frame time, so it
// is off; the shadows cost about a third of a frame, so on two processors or fewer, where they
// would hold level 1 and the fights under 60 frames a second, they are off too.
RenderQuality qualityFromSettings() {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = renderer ? renderer : "";
  const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                        name.find("Software") != std::string::npos;
  RenderQuality q;
  if (software) {
    q.shadowMapSize = softwareRendererThreads() > 2 ? 1024 : 0;
    q.msaaSamples = 0;
  }
  auto automatic = [](const char* key) { return Settings::get(key, "auto") == "auto"; };
  if (!automatic("shadowMapSize")) q.shadowMapSize = Settings::getInt("shadowMapSize", q.shadowMapSize, 0, 8192);
  if (!automatic("msaaSamples")) q.msaaSamples = Settings::getInt("msaaSamples", q.msaaSamples, 0, 16);
  if (!automatic("shadowDistance"))
    q.shadowDistance = static_cast<float>(Settings::getNumber("shadowDistance", q.shadowDistance, 0, 1000));
  log("Renderer ", name, ": shadow map ", q.shadowMapSize, ", shadows to ", q.shadowDistance, " m, ", q.msaaSamples,
      " samples per pixel");
  return q;
}
}  // namespace

RenderSystem::~RenderSystem() { detach(); }

bool RenderSystem::attach(Window& window) {
  detach();
  if (!window.isOpen()) return false;
  auto scene = std::make_unique<SceneRenderer>();
  auto ui = std::make_unique<UiRenderer>();
  if (!scene->init() || !ui->init(kFont, kBoldFont)) return false;
  scene->quality = qualityFromSettings();
  window_ = &window;
  scene_ = std::move(scene);
  ui_ = std::move(ui);
  widgets_ = std::make_unique<WidgetPainter>();
  return true;
}

void RenderSystem::detach() {
  widgets_.reset();
  ui_.reset();
  scene_.reset();
  window_ = nullptr;
}

void RenderSystem::draw() {
  if (!window_ || !window_->isOpen()) return;
  const Vec2 pixels = window_->drawableSize();
  scene_->draw(Camera::viewing(), pixels);
  // Each shown minimap box gets its camera's view before the widgets paint over it.
  for (Widget* w : Canvas::allVisibleWidgets()) {
    auto* view = dynamic_cast<MinimapView*>(w);
    Camera* cam = view ? view->camera.get() : nullptr;
    if (!cam || !cam->isActiveAndEnabled()) continue;
    const Rect r = view->screenRect();
    const Vec2 a = Canvas::referenceToWindow({r.x, r.y}, pixels);
    const Vec2 b = Canvas::referenceToWindow({r.x + r.width, r.y + r.height}, pixels);
    scene_->drawInset(*cam, glm::round(a), glm::round(b - a));
  }
  const Vec2 scale = window_->pixelsPerPoint();
  ui_->beginFrame({pixels.x / scale.x, pixels.y / scale.y}, scale, Engine::current().unscaledDeltaTime());
  widgets_->paint(*ui_, pixels, scale, pointer);
  for (const Layer& layer : layers_) layer(*ui_);
  // The platform's panels are modal, so nothing of the game's draws over them.
  PlatformOverlay::paint(*ui_);
  for (const Layer& layer : topLayers_) layer(*ui_);
  ui_->endFrame();
  // Handed to the driver now: a software renderer draws it on its own threads while the game
  // works out the next frame, and the swap then only waits for what is left.
  glFlush();
  ++framesDrawn_;
}

}  // namespace engine
