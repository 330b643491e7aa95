/*
 * Turns the visible widgets into draw list commands, one pass per paint() call. paint() first
 * stores the window size, pixel ratio and scale that the other methods read, then walks the
 * widgets in canvas order, clips each to its scroll view and lets paintWidget() pick a painter by
 * type. The painters work in reference units with y up and convert through toPoints() just before
 * drawing. Sprite pixels are uploaded on first use and cached by the address of their block, with
 * a weak pointer telling when the block has died. Key labels are gathered during the walk and
 * drawn last.
 */
#include "engine/render/widget_painter.hpp"

#include "engine/fx/minimap_view.hpp"

#include <cstring>

#include <imgui.h>

#include "engine/render/gl.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"

namespace engine {
namespace {

ImVec2 im(const Vec2& v) { return {v.x, v.y}; }

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Whether any widget below this object paints something (then it brings its own look).
bool paintsChildren(GameObject& g) {
  // The search starts at the children, so a Graphic on g itself does not count; callers look for
  // an Image there separately.
  for (Transform* child : g.transform().children())
    if (!child->gameObject().getComponentsInChildren<Graphic>().empty()) return true;
  return false;
}

}  // namespace

// Textures still cached are deleted here, so the GL context must be alive unless releaseTextures()
// has already run.
WidgetPainter::~WidgetPainter() { releaseTextures(); }

void WidgetPainter::releaseTextures() {
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  textures_.clear();
}

// Runs at the start of paint(), before this pass records anything: the draw list stores bare
// texture ids until it is rendered, so deleting one after recording it would leave a dead id in
// the list.
void WidgetPainter::dropExpiredTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.pixels.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

unsigned WidgetPainter::textureFor(const Sprite& sprite) {
  // A block too small for its stated size would make the upload read past its end. Four bytes per
  // pixel are needed, so 64 x 32 takes 8192. Returning 0 makes paintImage() draw a flat rectangle
  // instead.
  if (!sprite.pixels || sprite.width <= 0 || sprite.height <= 0 ||
      sprite.pixels->size() < static_cast<size_t>(sprite.width) * sprite.height * 4)
    return 0;
  // One texture per pixel block: sprites cut from one sheet share it.
  const void* key = sprite.pixels.get();
  auto it = textures_.find(key);
  // A new block can be allocated at the address of a freed one. The expired weak pointer tells
  // them apart, so the old picture is not shown for the new sprite.
  if (it != textures_.end() && !it->second.pixels.expired()) return it->second.id;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.width, sprite.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               sprite.pixels->data());
  // The stale texture under this key goes before its entry is overwritten, or its id would be
  // lost.
  if (it != textures_.end()) glDeleteTextures(1, &it->second.id);
  textures_[key] = {sprite.pixels, id};
  return id;
}

// Pixels are flipped within the window height, then divided into points. With a drawable 1440
// pixels high and 2 pixels per point, pixel (200, 100) from the bottom left becomes point (100,
// 670) from the top left.
Vec2 WidgetPainter::toPoints(const Vec2& reference) const {
  const Vec2 px = Canvas::referenceToWindow(reference, window_);
  return {px.x / pixelsPerPoint_.x, (window_.y - px.y) / pixelsPerPoint_.y};
}

Color WidgetPainter::buttonTint(Button& button, const PointerState& pointer) {
  // The usual button looks: dimmed when it cannot be pressed, darker while held, lighter under the mouse.
  if (!button.interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
  const bool over = pointer.known && button.screenRect().contains(pointer.position);
  // While the mouse is held, just the button the press started on darkens, and it returns to plain
  // when the pointer slides off it. Other buttons under the pointer stay plain until release.
  if (pointer.held && pointer.pressed.get() == &button) return over ? Color{0.72f, 0.72f, 0.72f, 1} : Color::white();
  // packColor() clamps at 1, so this lightens only channels below full: 0.5 becomes 0.54, while
  // white stays white.
  if (over && !pointer.held) return {1.08f, 1.08f, 1.08f, 1};
  return Color::white();
}

void WidgetPainter::paint(UiRenderer& ui, const Vec2& windowPixels, const Vec2& pixelsPerPoint,
                          const PointerState& pointer) {
  window_ = windowPixels;
  pixelsPerPoint_ = pixelsPerPoint;
  // The lower bound avoids dividing by a zero pixel ratio.
  scale_ = Canvas::referenceScale(windowPixels) / std::max(pixelsPerPoint.x, 1e-3f);
  // Done before the early return, so textures of dead sprites are freed even when no frame is
  // open.
  dropExpiredTextures();
  // The painters use the draw list without testing it again and rely on this check.
  if (!ui.drawList()) return;

  std::vector<std::pair<Widget*, std::string>> labels;
  ImDrawList* d = ui.drawList();
  const auto keyReachable = Canvas::keyReachableWidgets();
  const Widget* firstReachable = keyReachable.empty() ? nullptr : keyReachable.front();
  bool reachable = false;
  for (Widget* w : Canvas::allVisibleWidgets()) {
    // Turns true at the first key-reachable widget and stays so; widgets painted before it get no
    // key label. It is updated ahead of the clip test, so a fully clipped first widget still
    // switches labels on for those after it.
    reachable = reachable || w == firstReachable;
    // Inside a masking scroll view only the part within its box shows.
    const std::optional<Rect> clip = clipRectOf(*w);
    if (clip && (clip->width <= 0 || clip->height <= 0)) continue;
    if (clip) {
      // With y up the top edge is y + height, so the corners are picked as top left and bottom
      // right before the flip.
      const Vec2 a = toPoints({clip->x, clip->y + clip->height}), b = toPoints({clip->x + clip->width, clip->y});
      d->PushClipRect(im(a), im(b), true);
    }
    paintWidget(ui, w, pointer);
    if (clip) d->PopClipRect();
    // Labels are only collected here, after the clip is popped, so a tag may stick out of the
    // scroll view that cuts its control.
    if (keyLabel && reachable && w->handlesPointer())
      if (std::string label = keyLabel(*w); !label.empty()) labels.emplace_back(w, std::move(label));
  }
  // Key names go over everything of their control (its label text comes after it in the hierarchy).
  for (auto& [control, label] : labels) paintKeyLabel(ui, *control, label);
}

// The first matching type wins. A button that has an Image beside it is drawn through that Image,
// which takes the button's tint, so the Button branch adds a face only when nothing else would
// show.
void WidgetPainter::paintWidget(UiRenderer& ui, Widget* w, const PointerState& pointer) {
  {
    if (auto* image = dynamic_cast<Image*>(w)) {
      Color tint = Color::white();
      if (Button* b = image->getComponent<Button>(); b && b->enabled()) tint = buttonTint(*b, pointer);
      paintImage(ui, *image, tint);
    } else if (auto* text = dynamic_cast<Text*>(w)) {
      paintText(ui, *text);
    } else if (auto* range = dynamic_cast<RangeWidget*>(w)) {
      paintRange(ui, *range);
    } else if (auto* map = dynamic_cast<MinimapView*>(w)) {
      paintMinimap(ui, *map);
    } else if (auto* stick = dynamic_cast<Joystick*>(w)) {
      paintJoystick(ui, *stick);
    } else if (auto* button = dynamic_cast<Button*>(w)) {
      // A button with nothing of its own to show still gets a face, so it can be found and pressed.
      if (!button->getComponent<Image>() && !paintsChildren(button->gameObject())) {
        const Rect r = button->screenRect();
        const Color c = times({0.25f, 0.45f, 0.8f, 0.9f}, buttonTint(*button, pointer));
        ui.fillRect(toPoints({r.x, r.y + r.height}), toPoints({r.x + r.width, r.y}), c, 8 * scale_);
      }
    }
  }
}

void WidgetPainter::paintImage(UiRenderer& ui, Image& image, const Color& tint) {
  Rect r = image.screenRect();
  if (r.width <= 0 || r.height <= 0) return;
  // The tint multiplies alpha too, so a disabled button's image is at half its own opacity. Fully
  // transparent images leave before any texture is uploaded.
  const Color color = times(image.color, tint);
  if (color.a <= 0) return;
  ImDrawList* d = ui.drawList();
  const unsigned packed = UiRenderer::packColor(color);

  // The part of the sprite's pixel block it shows, as texture coordinates (v down from the top row).
  unsigned texture = 0;
  Vec2 uvMin{0, 0}, uvMax{1, 1};
  if (image.sprite) {
    const Sprite& s = *image.sprite;
    texture = textureFor(s);
    if (texture) {
      // The sprite's rectangle is measured from the bottom of the sheet, v from the top. In a
      // sheet 100 high, a rectangle at y 20 with height 30 spans v 0.5 to 0.8.
      uvMin = {s.rect.x / s.width, 1.0f - (s.rect.y + s.rect.height) / s.height};
      uvMax = {(s.rect.x + s.rect.width) / s.width, 1.0f - s.rect.y / s.height};
    }
    if (image.preserveAspect && s.rect.width > 0 && s.rect.height > 0) {
      const float aspect = s.rect.width / s.rect.height;
      // The largest size of the sprite's shape that fits, then centred: a square sprite in a 200 x
      // 100 box becomes 100 x 100 with 50 free on each side.
      const float w = std::min(r.width, r.height * aspect), h = w / aspect;
      r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
    }
  }
  const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
  const float fill = image.type == Image::Type::Filled ? image.fillAmount() : 1.0f;
  if (fill <= 0) return;

  if (image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Radial360 && fill < 1) {
    // A fan from the centre, clockwise from the origin side, reaching out to the box's edge.
    const Vec2 c = r.center(), half = r.size() * 0.5f;
    // A full turn would take 72 steps of 5 degrees, so half a fill takes 36; small fills keep at
    // least 4.
    const int segments = std::max(4, static_cast<int>(72 * fill));
    // Origins 0 to 3 start at the top, right, bottom and left.
    const float start = static_cast<float>(image.fillOrigin % 4) * kPi * 0.5f;
    // Without a sprite the font atlas stays bound, and its white pixel gives the plain colour.
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    auto uvAt = [&](const Vec2& p) {
      if (!texture) return white;
      const Vec2 t = (p - r.min()) / r.size();
      return ImVec2(uvMin.x + (uvMax.x - uvMin.x) * t.x, uvMax.y - (uvMax.y - uvMin.y) * t.y);
    };
    if (texture) d->PushTextureID(id);
    // The counts must match what is written below: three indices per triangle, and one centre plus
    // segments + 1 rim points.
    d->PrimReserve(segments * 3, segments + 2);
    // Read after PrimReserve, which may restart the vertex numbering when indices are 16 bits, and
    // before the writes, which advance it.
    const auto base = static_cast<ImDrawIdx>(d->_VtxCurrentIdx);
    d->PrimWriteVtx(im(toPoints(c)), uvAt(c), packed);
    for (int i = 0; i <= segments; ++i) {
      const float a = start + 2 * kPi * fill * static_cast<float>(i) / segments;
      const Vec2 dir(std::sin(a), std::cos(a));  // clockwise from the top, y up
      // Distance along the ray to the nearer pair of sides. For half sizes 50 and 30 at 45 degrees
      // the candidates are 70.7 and 42.4, so the point lands on the top edge at (30, 30). The 1e-6
      // test avoids dividing by zero on rays parallel to a side.
      const float t = std::min(std::fabs(dir.x) > 1e-6f ? half.x / std::fabs(dir.x) : 1e9f,
                               std::fabs(dir.y) > 1e-6f ? half.y / std::fabs(dir.y) : 1e9f);
      const Vec2 p = c + dir * t;
      d->PrimWriteVtx(im(toPoints(p)), uvAt(p), packed);
    }
    for (int i = 0; i < segments; ++i) {
      d->PrimWriteIdx(base);
      d->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
      d->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 2));
    }
    if (texture) d->PopTextureID();
    return;
  }

  if (fill < 1) {
    // Cut the box (and the picture with it) from the origin side.
    if (image.fillMethod == Image::FillMethod::Vertical) {
      // The texture range shrinks by the same share as the box, so the picture is cut and not
      // squeezed. At fill 0.25 a box 100 high keeps 25: the top part for origin 1, with v 0 to
      // 0.25 of the full picture, otherwise the bottom part, with v 0.75 to 1.
      const float h = r.height * fill, dv = (uvMax.y - uvMin.y) * (1 - fill);
      if (image.fillOrigin == 1) {
        r = {r.x, r.y + r.height - h, r.width, h};
        uvMax.y -= dv;
      } else {
        r.height = h;
        uvMin.y += dv;
      }
    } else {
      // Other fill methods that get this far are cut sideways, keeping the right part for origin 1
      // and the left part otherwise.
      const float w = r.width * fill, du = (uvMax.x - uvMin.x) * (1 - fill);
      if (image.fillOrigin == 1) {
        r = {r.x + r.width - w, r.y, w, r.height};
        uvMin.x += du;
      } else {
        r.width = w;
        uvMax.x -= du;
      }
    }
  }
  const Vec2 topLeft = toPoints({r.x, r.y + r.height}), bottomRight = toPoints({r.x + r.width, r.y});
  if (texture) d->AddImage(id, im(topLeft), im(bottomRight), im(uvMin), im(uvMax), packed);
  else d->AddRectFilled(im(topLeft), im(bottomRight), packed);
}

void WidgetPainter::paintText(UiRenderer& ui, Text& text) {
  if (text.text.empty() || text.color.a <= 0) return;
  const Rect r = text.screenRect();
  const float size = text.fontSize * scale_;
  if (size < 1) return;
  const Vec2 topLeft = toPoints({r.x, r.y + r.height});
  const float width = r.width * scale_, height = r.height * scale_;
  ImFont* font = ui.font(text.bold);

  // Lines as the box wraps them, then each placed by the alignment.
  std::vector<std::string_view> lines;
  std::string_view rest = text.text;
  while (!rest.empty()) {
    const char* begin = rest.data();
    const char* end = begin + rest.size();
    const char* newline = static_cast<const char*>(memchr(begin, '\n', rest.size()));
    const char* lineEnd = newline ? newline : end;
    const char* cut = lineEnd;
    // The wrap call takes a scale relative to the baked font size and a width in points, so both
    // sides of the comparison are in points.
    if (text.wrap && width > 0) cut = font->CalcWordWrapPositionA(size / font->FontSize, begin, lineEnd, width);
    // Guarantees progress: a box too narrow for one character would otherwise loop forever. For a
    // blank line this stays at begin and adds an empty line.
    if (cut <= begin) cut = std::min(lineEnd, begin + 1);
    lines.emplace_back(begin, static_cast<size_t>(cut - begin));
    const char* next = cut;
    // The newline is consumed here, so "a\n\nb" gives three lines and a trailing newline adds
    // none.
    if (next == newline) ++next;
    while (next < end && *next == ' ' && next != newline) ++next;
    rest = std::string_view(next, static_cast<size_t>(end - next));
  }
  // Alignments count row by row, three to a row: 5 gives column 2 and row 1, right-aligned at
  // middle height.
  const int a = static_cast<int>(text.alignment);
  const int column = a % 3, row = a / 3;
  const float total = size * static_cast<float>(lines.size());
  // Text taller than the box makes the difference negative, so centred text spills over both ends
  // and bottom-aligned text over the top.
  float y = topLeft.y + (row == 0 ? 0 : row == 1 ? (height - total) * 0.5f : height - total);
  for (std::string_view line : lines) {
    const float w = ui.measure(size, line, text.bold).x;
    const float x = topLeft.x + (column == 0 ? 0 : column == 1 ? (width - w) * 0.5f : width - w);
    // No wrap width is passed, as the lines are already broken.
    ui.text({x, y}, size, text.color, line, text.bold);
    y += size;
  }
}

void WidgetPainter::paintRange(UiRenderer& ui, RangeWidget& range) {
  // Children that paint bring their own look; an image on the widget is its track, and the
  // value still shows over it.
  if (paintsChildren(range.gameObject())) return;
  const bool ownTrack = range.getComponent<Image>() != nullptr;
  const Rect r = range.screenRect();
  const bool vertical = range.direction == RangeWidget::Direction::BottomToTop ||
                        range.direction == RangeWidget::Direction::TopToBottom;
  const bool reversed = range.direction == RangeWidget::Direction::RightToLeft ||
                        range.direction == RangeWidget::Direction::TopToBottom;
  const float alpha = range.interactable ? 1.0f : 0.5f;
  if (!ownTrack)
    ui.fillRect(toPoints({r.x, r.y + r.height}), toPoints({r.x + r.width, r.y}), {0.1f, 0.1f, 0.12f, 0.6f * alpha},
                4 * scale_);
  // From here v is a position counted from the left or bottom edge: a reversed range at 0.3 sits
  // at 0.7.
  const float v = reversed ? 1 - range.value() : range.value();
  float lo = v, hi = v;
  if (auto* bar = dynamic_cast<Scrollbar*>(&range)) {
    const float length = clamp01(bar->size);
    // The handle keeps its length and slides within what is left: size 0.2 at v 0.5 covers 0.4 to
    // 0.6, and at v 1 covers 0.8 to 1.
    lo = v * (1 - length);
    hi = lo + length;
  } else {
    // The filled part runs from the end where the value is zero: a reversed range at 0.3 fills 0.7
    // to 1.
    lo = reversed ? v : 0;
    hi = reversed ? 1 : v;
  }
  Rect part = vertical ? Rect{r.x, r.y + r.height * lo, r.width, r.height * (hi - lo)}
                       : Rect{r.x + r.width * lo, r.y, r.width * (hi - lo), r.height};
  ui.fillRect(toPoints({part.x, part.y + part.height}), toPoints({part.x + part.width, part.y}),
              {0.95f, 0.75f, 0.2f, 0.9f * alpha}, 4 * scale_);
  if (!dynamic_cast<Scrollbar*>(&range)) {
    const Vec2 knob = vertical ? Vec2(r.center().x, r.y + r.height * v) : Vec2(r.x + r.width * v, r.center().y);
    // At 0.6 of the shorter side as radius, the knob is slightly wider than the bar: 24 across on
    // a bar 20 thick.
    ui.fillCircle(toPoints(knob), std::min(r.width, r.height) * 0.6f * scale_, {1, 1, 1, alpha});
  }
}

void WidgetPainter::paintJoystick(UiRenderer& ui, Joystick& stick) {
  const Rect r = stick.screenRect();
  // Without a positive radius the stick travels half the box's shorter side. The same length sizes
  // the pad and the knob, so at an axis length of 1 the knob's centre lies on the pad's rim.
  const float travel = stick.radius > 0 ? stick.radius : std::min(r.width, r.height) * 0.5f;
  const float alpha = stick.interactable ? 1.0f : 0.5f;
  if (!stick.getComponent<Image>())
    ui.fillCircle(toPoints(r.center()), travel * scale_, {0.1f, 0.1f, 0.12f, 0.45f * alpha});
  const Vec2 knob = r.center() + Vec2(stick.axisX(), stick.axisY()) * travel;
  ui.fillCircle(toPoints(knob), travel * 0.45f * scale_, {0.95f, 0.95f, 0.95f, (stick.isHeld() ? 0.95f : 0.7f) * alpha});
}

void WidgetPainter::paintMinimap(UiRenderer& ui, MinimapView& view) {
  ImDrawList* d = ui.drawList();
  const Rect r = view.screenRect();
  const Vec2 topLeft = toPoints({r.x, r.y + r.height}), bottomRight = toPoints({r.x + r.width, r.y});
  // With a camera set the box is not filled, which leaves what is already drawn there in sight.
  if (!view.camera) d->AddRectFilled(im(topLeft), im(bottomRight), UiRenderer::packColor(Color{0.1f, 0.12f, 0.14f, 0.8f}));
  d->PushClipRect(im(topLeft), im(bottomRight), true);
  for (MinimapMarker* m : MinimapMarker::shown()) {
    const float radius = m->size * 0.5f;
    const auto [at, inside] = view.place(m->transform().position(), radius);
    const Vec2 p = toPoints(at);
    Color c = m->color;
    // Markers are drawn opaque whatever alpha their colour has.
    c.a = 1;
    // In view a dot; held at the edge, a ring, pointing the way to it.
    if (inside) d->AddCircleFilled(im(p), radius * scale_, UiRenderer::packColor(c), 16);
    else d->AddCircle(im(p), radius * scale_, UiRenderer::packColor(c), 16, 2.5f * scale_);
    d->AddCircle(im(p), radius * scale_ + 1, UiRenderer::packColor(Color{0, 0, 0, 0.8f}), 16, 1.5f);
  }
  d->PopClipRect();
  // Drawn after the clip is popped, as the clip would cut off the part of the line outside the
  // box.
  d->AddRect(im(topLeft), im(bottomRight), UiRenderer::packColor(view.frame), 6 * scale_, 0, view.frameWidth * scale_);
}

void paintKeyBadge(UiRenderer& ui, const Vec2& topRight, float size, const std::string& label, bool live) {
  // Measured in bold because the label is drawn in bold; the tag then grows left and down from its
  // corner. At size 20, a 12 x 20 text gets padding of 6 and 2 per side and a tag of 24 x 24.
  const Vec2 extent = ui.measure(size, label, true);
  const Vec2 pad{size * 0.3f, size * 0.1f};
  const Vec2 min{topRight.x - extent.x - pad.x * 2, topRight.y}, max{topRight.x, topRight.y + extent.y + pad.y * 2};
  ui.fillRect(min, max, {0, 0, 0, live ? 0.7f : 0.35f}, 4);
  ui.text(min + pad, size, {1, 1, 0.6f, 1}, label, true);
}

void WidgetPainter::paintKeyLabel(UiRenderer& ui, Widget& control, const std::string& label) {
  const Rect r = control.screenRect();
  auto* button = dynamic_cast<Button*>(&control);
  // Controls that are not buttons count as live, even when they are not interactable.
  const bool live = !button || button->interactable;
  // Tags shrink with the window but stop at 12 points to remain readable.
  paintKeyBadge(ui, toPoints({r.x + r.width, r.y + r.height}), std::max(12.0f, 18 * scale_), label, live);
}

}  // namespace engine
