#pragma once
// Screenshots: the pixels of the frame just drawn, written as PNG.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
};

// Reads the bound framebuffer's colour (needs a current OpenGL context).
Pixels readFramebuffer(int width, int height);
// Creates missing parent folders. False with the reason in error.
bool writePng(const std::filesystem::path& file, const Pixels& pixels, std::string& error);

}  // namespace engine
