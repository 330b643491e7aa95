#pragma once
// Named resources: templates registered by the content code, and files under content/
// (JSON records, text, bytes; other modules add typed loaders for sprites and clips).
// A missing name gives an empty result and an error line.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"

namespace engine {

class Resources {
 public:
  static void registerTemplate(const std::string& name, Template t);
  static Template loadTemplate(const std::string& name);
  static bool hasTemplate(const std::string& name);

  // A JSON record authored in code, served by loadJson before any file.
  static void registerJson(const std::string& name, nlohmann::json record);
  // "content/<name>.json" (or a registered record).
  static std::optional<nlohmann::json> loadJson(const std::string& name);
  // The first of "content/<name><ext>" that exists, or an empty path.
  static std::filesystem::path locate(const std::string& name, std::initializer_list<const char*> extensions);
  static std::optional<std::vector<uint8_t>> loadBytes(const std::string& name,
                                                       std::initializer_list<const char*> extensions);

  // Typed resources (sprites, clips) through a loader the owning module registers; cached by name.
  template <class T>
  static void registerLoader(std::function<std::shared_ptr<T>(const std::string&)> loader) {
    loaders()[typeid(T)] = [loader](const std::string& n) -> std::shared_ptr<void> { return loader(n); };
  }
  // A typed resource made in code (a generated clip, a sprite cut at run time), served by load
  // under this name before any loader is asked. Dropped by reset like every cached resource.
  template <class T>
  static void add(const std::string& name, std::shared_ptr<T> resource) {
    auto key = std::make_pair(std::type_index(typeid(T)), name);
    failed().erase(key);
    cache()[key] = std::move(resource);
  }
  // Whether load would find the name without asking a loader (made in code or loaded before).
  template <class T>
  static bool cached(const std::string& name) {
    return cache().count(std::make_pair(std::type_index(typeid(T)), name)) != 0;
  }
  template <class T>
  static std::shared_ptr<T> load(const std::string& name) {
    auto key = std::make_pair(std::type_index(typeid(T)), name);
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return std::static_pointer_cast<T>(it->second);
    // A name that failed once is not read and decoded again; each ask still gets its error line.
    if (failed().count(key)) {
      logError("Resource \"", name, "\" could not be loaded");
      return nullptr;
    }
    auto l = loaders().find(typeid(T));
    if (l == loaders().end()) {
      logError("Resource \"", name, "\": no loader for this kind of resource");
      return nullptr;
    }
    auto r = l->second(name);
    if (!r) {
      failed().insert(key);
      logError("Resource \"", name, "\" could not be loaded");
      return nullptr;
    }
    c[key] = r;
    return std::static_pointer_cast<T>(r);
  }

  // Drops registered templates, records and cached resources (tests).
  static void reset();

 private:
  using Loader = std::function<std::shared_ptr<void>(const std::string&)>;
  static std::map<std::type_index, Loader>& loaders();
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& cache();
  static std::set<std::pair<std::type_index, std::string>>& failed();
};

}  // namespace engine
