/*
 * Copies the bound framebuffer into a top-down RGBA buffer and encodes such a buffer as PNG; a
 * non-positive size yields an empty picture, which the writing step then refuses with an error.
 */
#include "engine/render/screenshot.hpp"

#include <cstring>
#include <system_error>

#include "engine/render/gl.hpp"

// The encoder's functions stay private to this file so another module may compile its own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

Pixels readFramebuffer(int width, int height) {
  Pixels p;
  if (width <= 0 || height <= 0) return p;
  p.width = width;
  p.height = height;
  p.rgba.resize(static_cast<size_t>(width) * height * 4);
  // Rows are packed without padding, matching the buffer of width * height * 4 bytes; an alignment
  // of 8 set elsewhere would pad odd widths and write past its end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  // OpenGL's rows start at the bottom; images start at the top.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  // Swaps rows from both ends inward. With height 5, rows 0 and 4 then 1 and 3 trade places, and
  // row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = p.rgba.data() + y * row;
    uint8_t* b = p.rgba.data() + (height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;  // the window is opaque
  return p;
}

bool writePng(const std::filesystem::path& file, const Pixels& pixels, std::string& error) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4) {
    error = "no picture to write";
    return false;
  }
  std::error_code ec;
  // A folder that already exists leaves ec clear, so only a real failure returns early.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot create " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  if (!stbi_write_png(file.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
