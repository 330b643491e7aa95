#pragma once
// The application as the game sees it: quitting, opening addresses, the data folder and its
// files, the platform and product names.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "engine/core/process_statics.hpp"

namespace engine {

class Application {
 public:
  // Asks the engine to end after this frame.
  static void quit();

  // Opens an http, https, mailto or store ("market:") address with the desktop's opener
  // (xdg-open, the address as its single argument, no shell). Every address is logged; any
  // other address, or one with spaces or control characters, is refused with an error line.
  static bool openURL(const std::string& url);
  // Whether accepted addresses are handed to the desktop (tests and headless runs turn it off
  // and read openedURLs instead).
  static void setLaunchAddresses(bool on) { launch_ = on; }
  static const std::vector<std::string>& openedURLs() { return opened_; }

  // "Linux" on the desktop; tests set "Android" to run the phone's paths.
  static const std::string& platform() { return platform_; }
  static void setPlatform(std::string name) { platform_ = std::move(name); }
  // The "productName" setting.
  static std::string productName();
  // The device's own view of its connection; the desktop always has one unless told otherwise.
  static bool internetReachable() { return internetReachable_; }
  static void setInternetReachable(bool on) { internetReachable_ = on; }

  // The persistent data folder of the running engine.
  static std::filesystem::path persistentDataPath();
  // The path of a file inside the data folder: the folder joined with name by a separator. A
  // single leading "/" is part of the usual spelling ("/icon.jpg"). Names that would leave the
  // folder (a ".." part, an absolute path such as "//etc/x", a link pointing out) or that are
  // empty give nullopt and the reason in error.
  // A name that reaches a file the game keeps (the store, its journal, WAL, shared memory, lock or
  // kept damaged copies, analytics, anything claimed with Engine::ownFile) is refused the same way.
  static std::optional<std::filesystem::path> dataFile(const std::string& name, std::string* error = nullptr);
  // The engine's cache folder (downloaded pictures), and files in it by the same rules.
  static std::filesystem::path cachePath();
  static std::optional<std::filesystem::path> cacheFile(const std::string& name, std::string* error = nullptr);
  // Whole-file helpers. Writes go to a temporary file first, so a failed write never leaves a
  // half file behind; missing folders inside the data folder are created.
  static std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& path, std::string* error = nullptr);
  static bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                        std::string* error = nullptr);

 private:
  static std::optional<std::filesystem::path> fileIn(const std::filesystem::path& root, const char* folder,
                                                     const std::string& name, std::string* error);
  inline static bool launch_ = true;
  inline static std::vector<std::string> opened_;
  inline static std::string platform_ = "Linux";
  inline static bool internetReachable_ = true;
  static inline const auto statics_ = engine::ProcessStatics::keep(launch_, opened_, platform_, internetReachable_);
};

}  // namespace engine
