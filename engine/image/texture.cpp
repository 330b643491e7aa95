/*
 * Decodes, edits and encodes RGBA pictures through stb, and plugs pictures and sprites into the
 * resources cache. Pixel blocks are shared, not copied: a sprite holds the same block as its
 * texture, and writablePixels gives the texture a block of its own before a write that others
 * could see. Code that passes the block out must therefore go through pixels(), which records that
 * it was shared. Both cached loads register their loaders first, so callers need no setup step.
 */
#include "engine/image/texture.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

#include "engine/core/resources.hpp"

// The stb implementations live in this one file of the engine.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Clamps, then rounds to the nearest step: 0.5 becomes 127.5 and is stored as 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

// Pictures larger than this on a side are refused: a hostile file must not make us allocate
// gigabytes (the feed's icons are a few hundred pixels).
constexpr int kMaxSide = 8192;

// Callback for stb's writers, with the output vector as context. It appends because stb may
// deliver one file in several pieces.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

// Registered once per process: pictures come from content files through the resources cache.
void registerLoaders() {
  static std::once_flag once;
  std::call_once(once, [] {
    Resources::registerLoader<Texture>([](const std::string& name) -> std::shared_ptr<Texture> {
      auto bytes = Resources::loadBytes(name, {".png", ".jpg", ".jpeg"});
      if (!bytes) return nullptr;
      std::string error;
      // Decoding fills the error text on every failure, so the log line below has a reason to
      // show.
      auto t = Texture::decode(*bytes, &error);
      if (!t) logError("Picture \"", name, "\": ", error);
      else t->name = name;
      return t;
    });
    Resources::registerLoader<Sprite>([](const std::string& name) -> std::shared_ptr<Sprite> {
      auto t = Texture::load(name);
      // Goes through the texture cache so that the sprite shares the cached texture's block. The
      // cast is legal because the sprite was created as a non-const object and was only returned
      // as const.
      return t ? std::const_pointer_cast<Sprite>(t->wholeSprite()) : nullptr;
    });
  });
}

}  // namespace

std::shared_ptr<const Texture> Texture::load(const std::string& name) {
  registerLoaders();
  return Resources::load<Texture>(name);
}

SpritePtr Texture::loadSprite(const std::string& name) {
  registerLoaders();
  return Resources::load<Sprite>(name);
}

Texture::Texture(int width, int height, Color fill, bool mipmaps)
    : width_(std::clamp(width, 0, kMaxSide)), height_(std::clamp(height, 0, kMaxSide)), mipmaps_(mipmaps) {
  // Uses the clamped members, not the arguments, so the block matches width() and height() even
  // when a larger size was asked for. A zero size gives an empty block, not a null one.
  auto px = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(width_) * height_ * 4);
  const uint8_t rgba[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
  for (size_t i = 0; i < px->size(); i += 4) std::memcpy(px->data() + i, rgba, 4);
  pixels_ = std::move(px);
}

Color Texture::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  // Rows are stored from the top while y counts from the bottom. In a 10 x 4 picture, (2, 0) is in
  // row 3, at byte (3 * 10 + 2) * 4 = 128.
  const uint8_t* p = pixels_->data() + (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Fetched after the bounds check, so an ignored write never triggers a copy.
  uint8_t* p = writablePixels().data() + (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
}

std::vector<uint8_t>& Texture::writablePixels() {
  // Copy on write: sprites already cut (and copies of this texture) keep the block they were
  // made from. Filling a picture pixel by pixel copies it once, not once per pixel.
  if (handedOut_ || pixels_.use_count() != 1) {
    // The use count alone is not enough: pixels() returns a reference, which lets a caller see the
    // block without raising the count. The fresh copy is known only here, so the flag can be
    // cleared.
    pixels_ = std::make_shared<std::vector<uint8_t>>(*pixels_);
    handedOut_ = false;
  }
  // Every block is made as a mutable vector (here, in the constructors, in loadImage).
  return const_cast<std::vector<uint8_t>&>(*pixels_);
}

bool Texture::measure(std::span<const uint8_t> bytes, int& width, int& height) {
  int channels = 0;
  // stb takes the length as an int, so anything longer has to be turned away before the cast. The
  // side limit is not applied here, so loadImage can still refuse a picture that measures fine.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return false;
  return stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) != 0;
}

bool Texture::loadImage(std::span<const uint8_t> bytes, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (bytes.empty()) return fail("no image data");
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("image data too large");
  int w = 0, h = 0, channels = 0;
  const auto* data = bytes.data();
  const int size = static_cast<int>(bytes.size());
  if (!stbi_info_from_memory(data, size, &w, &h, &channels)) return fail(stbi_failure_reason());
  // Checked from the header, before stb allocates the decoded pixels. The largest accepted picture
  // takes 8192 * 8192 * 4 bytes, which is 256 MiB.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return fail("image size out of range");
  // The final 4 makes stb expand grey or RGB files to RGBA, whatever count it reports in channels.
  uint8_t* decoded = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  if (!decoded) return fail(stbi_failure_reason());
  // Replaces the block instead of writing into it, so earlier sprites keep their picture. Members
  // change only from here on, after the last failure exit.
  pixels_ = std::make_shared<std::vector<uint8_t>>(decoded, decoded + static_cast<size_t>(w) * h * 4);
  handedOut_ = false;
  stbi_image_free(decoded);
  width_ = w;
  height_ = h;
  return true;
}

std::vector<uint8_t> Texture::encodeToJPG(int quality) const {
  std::vector<uint8_t> out;
  if (width_ == 0 || height_ == 0) return out;
  stbi_write_jpg_to_func(appendBytes, &out, width_, height_, 4, pixels_->data(), std::clamp(quality, 1, 100));
  return out;
}

std::vector<uint8_t> Texture::encodeToPNG() const {
  std::vector<uint8_t> out;
  if (width_ == 0 || height_ == 0) return out;
  stbi_write_png_to_func(appendBytes, &out, width_, height_, 4, pixels_->data(), width_ * 4);
  return out;
}

std::shared_ptr<Texture> Texture::decode(std::span<const uint8_t> bytes, std::string* error) {
  auto t = std::make_shared<Texture>();
  if (!t->loadImage(bytes, error)) return nullptr;
  return t;
}

SpritePtr Texture::sprite(SpriteRect rect, Vec2 pivot) const {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->width = width_;
  s->height = height_;
  // Must be pixels() and not pixels_: the call marks the block as handed out, so a later setPixel
  // copies it first.
  s->pixels = pixels();
  s->rect = rect;
  s->pivot = pivot;
  return s;
}

SpritePtr Texture::wholeSprite(Vec2 pivot) const {
  return sprite(SpriteRect{0, 0, static_cast<float>(width_), static_cast<float>(height_)}, pivot);
}

}  // namespace engine
