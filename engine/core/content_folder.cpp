/*
 * Finds the content folder from the running executable's own path, returning an empty path on
 * failure instead of throwing.
 */
#include "engine/core/content_folder.hpp"

namespace engine {

std::filesystem::path executableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path findContentDir(std::string_view product) {
  const auto dir = executableDir();
  if (dir.empty()) return {};
  std::error_code ec;
  if (std::filesystem::is_directory(dir / "content", ec)) return dir / "content";
  if (!product.empty()) {
    // An executable at /opt/app/bin/game leads to /opt/app/share/ plus the product name.
    const auto installed = dir.parent_path() / "share" / product;
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  return {};
}

}  // namespace engine
