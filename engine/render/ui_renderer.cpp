/*
 * Keeps one Dear ImGui context purely as a 2D drawing surface, with shapes and text added to its
 * foreground draw list. init() makes the context and fonts; then each frame runs beginFrame(), the
 * drawing helpers and endFrame(), which hands the gathered list to OpenGL. Outside that pair
 * drawList() is null and the helpers draw nothing, while measure() needs just the context.
 */
#include "engine/render/ui_renderer.hpp"

#include <filesystem>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "engine/core/log.hpp"

namespace engine {
namespace {
// Glyphs are baked large once and scaled down, so texts of every size stay crisp.
constexpr float kBakedSize = 48.0f;

ImFont* loadFont(ImGuiIO& io, const std::string& file) {
  if (file.empty() || !std::filesystem::exists(file)) {
    logWarning("Font \"", file, "\" not found; using the built-in font");
    return nullptr;
  }
  return io.Fonts->AddFontFromFileTTF(file.c_str(), kBakedSize);
}
}  // namespace

UiRenderer::~UiRenderer() {
  if (!context_) return;
  // The backend shuts down for whichever context is current and keeps its data there, so it has to
  // go before the context does.
  ImGui::SetCurrentContext(context_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

bool UiRenderer::init(const std::string& fontFile, const std::string& boldFontFile) {
  if (context_) return true;
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  regular_ = loadFont(io, fontFile);
  bold_ = loadFont(io, boldFontFile);
  // The fallbacks run after both loads, so a missing bold file borrows the regular face and font()
  // has something to return either way.
  if (!regular_) regular_ = io.Fonts->AddFontDefault();
  if (!bold_) bold_ = regular_;
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    logError("The UI renderer cannot start on this OpenGL context");
    // Clearing context_ keeps ready() false, turns later calls into early returns and lets init()
    // be tried again.
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    return false;
  }
  return true;
}

void UiRenderer::beginFrame(const Vec2& windowPoints, const Vec2& pixelsPerPoint, float deltaTime) {
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(std::max(windowPoints.x, 1.0f), std::max(windowPoints.y, 1.0f));
  io.DisplayFramebufferScale = ImVec2(pixelsPerPoint.x, pixelsPerPoint.y);
  // ImGui asserts on a zero time step after its first frame, so such a step counts as 1/60 s.
  io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60.0f;
  size_ = windowPoints;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  inFrame_ = true;
}

void UiRenderer::endFrame() {
  if (!context_ || !inFrame_) return;
  ImGui::SetCurrentContext(context_);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  inFrame_ = false;
}

ImDrawList* UiRenderer::drawList() const { return inFrame_ ? ImGui::GetForegroundDrawList() : nullptr; }

// Channels are clamped first: a brightened 1.08 packs as 255, the same as 1.0.
unsigned UiRenderer::packColor(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)));
}

void UiRenderer::fillRect(const Vec2& min, const Vec2& max, const Color& color, float rounding) const {
  if (ImDrawList* d = drawList()) d->AddRectFilled({min.x, min.y}, {max.x, max.y}, packColor(color), rounding);
}

void UiRenderer::strokeRect(const Vec2& min, const Vec2& max, const Color& color, float thickness,
                            float rounding) const {
  if (ImDrawList* d = drawList())
    d->AddRect({min.x, min.y}, {max.x, max.y}, packColor(color), rounding, 0, thickness);
}

void UiRenderer::fillCircle(const Vec2& centre, float radius, const Color& color) const {
  if (ImDrawList* d = drawList()) d->AddCircleFilled({centre.x, centre.y}, radius, packColor(color), 32);
}

void UiRenderer::text(const Vec2& position, float size, const Color& color, std::string_view s, bool bold,
                      float wrapWidth) const {
  ImDrawList* d = drawList();
  if (!d || s.empty()) return;
  // The end pointer is passed because a string_view need not end in a zero.
  d->AddText(font(bold), size, {position.x, position.y}, packColor(color), s.data(), s.data() + s.size(),
             wrapWidth);
}

Vec2 UiRenderer::measure(float size, std::string_view s, bool bold, float wrapWidth) const {
  if (!context_ || s.empty()) return {0, 0};
  // The huge width limit leaves line breaks to wrapWidth and newlines.
  const ImVec2 v = font(bold)->CalcTextSizeA(size, 1e9f, wrapWidth, s.data(), s.data() + s.size());
  return {v.x, v.y};
}

}  // namespace engine
