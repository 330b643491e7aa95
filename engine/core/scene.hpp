#pragma once
// A loaded scene: the objects it owns and its search indexes by name, tag and component class.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/index_list.hpp"
#include "engine/core/type_index.hpp"

namespace engine {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return *engine_; }

  // True while the scene is being torn down (a load replacing it, or the engine ending): its
  // objects go all at once, so modules skip the goodbyes they would send for a single removal.
  bool isUnloading() const { return unloading_; }

  GameObject* createObject(std::string name);
  std::vector<GameObject*> rootObjects() const;
  size_t objectCount() const { return objects_.size(); }

  // Index queries; include inactive objects, callers filter.
  template <class T, class F>
  void forEachComponent(F&& fn) { types_.forEach<T>(std::forward<F>(fn)); }
  template <class F>
  void forEachNamed(const std::string& name, F&& fn) { forEachIn(byName_, name, std::forward<F>(fn)); }
  template <class F>
  void forEachTagged(const std::string& tag, F&& fn) { forEachIn(byTag_, tag, std::forward<F>(fn)); }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  using Bucket = IndexList<GameObject>;
  template <class F>
  static void forEachIn(std::unordered_map<std::string, Bucket>& map, const std::string& key, F&& fn) {
    auto it = map.find(key);
    if (it == map.end()) return;
    it->second.compactIfSparse();
    const auto& slots = it->second.slots();
    for (size_t i = 0; i < slots.size(); ++i)
      if (GameObject* g = slots[i])
        if (!fn(g)) return;
  }

  // Ownership moves between scenes (kept objects, reparenting across scenes).
  void adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> release(GameObject& object);
  void indexObject(GameObject& g);
  void unindexObject(GameObject& g);
  void renamed(GameObject& g, const std::string& oldName);
  void retagged(GameObject& g, const std::string& oldTag);

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool unloading_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  IndexList<GameObject> roots_;
  std::unordered_map<std::string, Bucket> byName_;
  std::unordered_map<std::string, Bucket> byTag_;
  TypeIndex types_;
};

}  // namespace engine
