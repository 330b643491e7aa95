#pragma once
// Where a program finds its content at run time, never by a path built into it: a `content`
// folder beside the executable (a build tree), else <prefix>/share/<product> when the executable
// is installed as <prefix>/bin/<name>.
#include <filesystem>
#include <string_view>

namespace engine {

// The folder of the running executable; empty when the system cannot say.
std::filesystem::path executableDir();
// The content folder for this product (the name of its share/ folder); empty when neither exists.
std::filesystem::path findContentDir(std::string_view product);

}  // namespace engine
