#pragma once
// Textures: RGBA8 pixels in memory, decoded from PNG or JPEG and encodable as JPEG or PNG (stb).
// Sprites cut from a texture share its pixel block; a later change to the texture gives it a new
// block and leaves the sprites already made as they were.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/image/sprite.hpp"
#include "engine/math/math.hpp"

namespace engine {

class Texture {
 public:
  // A 0 x 0 texture; loadImage fills it.
  Texture() = default;
  // width x height pixels of fill; sizes below 0 read as 0.
  Texture(int width, int height, Color fill = Color::white(), bool mipmaps = false);

  int width() const { return width_; }
  int height() const { return height_; }
  bool mipmaps() const { return mipmaps_; }
  // width * height * 4 bytes (R, G, B, A), rows from the top of the picture down. Never null.
  const std::shared_ptr<const std::vector<uint8_t>>& pixels() const {
    handedOut_ = true;
    return pixels_;
  }

  // x from the left, y from the bottom (as sprite rectangles). Outside: clear black / ignored.
  Color getPixel(int x, int y) const;
  void setPixel(int x, int y, const Color& c);

  // Replaces size and pixels with a decoded PNG or JPEG (any format stb_image reads). On bad or
  // truncated data the texture is left as it was and false returned, with the reason in error.
  bool loadImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
  // JPEG bytes of the picture (quality 1..100); empty for a 0 x 0 texture.
  std::vector<uint8_t> encodeToJPG(int quality = 75) const;
  std::vector<uint8_t> encodeToPNG() const;

  // The size a picture would decode to, read from its header without decoding it; false when the
  // bytes are no picture stb reads.
  static bool measure(std::span<const uint8_t> bytes, int& width, int& height);
  // A new texture from PNG/JPEG bytes, or nullptr (with the reason in error).
  static std::shared_ptr<Texture> decode(std::span<const uint8_t> bytes, std::string* error = nullptr);

  // "content/<name>.png" (or .jpg, .jpeg) through the resources cache; null with an error line
  // when missing or not a picture.
  static std::shared_ptr<const Texture> load(const std::string& name);
  // The whole of that picture as a sprite with its pivot at the centre, cached by name.
  static SpritePtr loadSprite(const std::string& name);

  // A sprite of rect (pixels from the bottom-left) of the current pixels; pivot within rect.
  SpritePtr sprite(SpriteRect rect, Vec2 pivot = Vec2(0.5f, 0.5f)) const;
  // The whole texture: rectangle (0, 0) .. (width, height).
  SpritePtr wholeSprite(Vec2 pivot = Vec2(0.5f, 0.5f)) const;

  std::string name;

 private:
  int width_ = 0;
  int height_ = 0;
  bool mipmaps_ = false;
  std::shared_ptr<const std::vector<uint8_t>> pixels_ = std::make_shared<std::vector<uint8_t>>();
  // Whether anyone outside may have seen the block (a sprite, a caller of pixels()): such a
  // block is never written again, so a change copies it first. A block only this texture
  // knows is written in place.
  mutable bool handedOut_ = false;
  std::vector<uint8_t>& writablePixels();
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
