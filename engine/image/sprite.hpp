#pragma once
// A picture for widgets: a rectangle of RGBA8 pixels, shared so that many images can show one
// decoded file without copies. Decoding and textures live beside this in engine/image.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.hpp"

namespace engine {

struct SpriteRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, from the bottom-left of the pixel block
};

struct Sprite {
  std::string name;
  int width = 0;   // of the whole pixel block
  int height = 0;
  // width * height * 4 bytes, rows from the top; shared between sprites cut from one sheet.
  std::shared_ptr<const std::vector<uint8_t>> pixels;
  SpriteRect rect;              // the part of the block this sprite shows
  Vec2 pivot{0.5f, 0.5f};       // normalised within rect

  // The size the sprite has at one reference pixel per sprite pixel.
  Vec2 nativeSize() const { return {rect.width, rect.height}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
