/*
 * Owns a scene's objects and keeps them findable by name, tag, component and root status. Objects
 * enter through adopt and leave through release, which keep the ownership list and the indexes in
 * step. Each object stores its slot in the list, so release needs no search.
 */
#include "engine/core/scene.hpp"

#include "engine/core/engine.hpp"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject* Scene::createObject(std::string name) {
  auto g = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = g.get();
  adopt(std::move(g));
  return raw;
}

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* g : roots_.slots())
    if (g) out.push_back(g);
  return out;
}

void Scene::adopt(std::unique_ptr<GameObject> object) {
  GameObject& g = *object;
  g.scene_ = this;
  g.sceneSlot_ = objects_.size();
  objects_.push_back(std::move(object));
  indexObject(g);
}

std::unique_ptr<GameObject> Scene::release(GameObject& g) {
  unindexObject(g);
  const size_t slot = g.sceneSlot_;
  std::unique_ptr<GameObject> out = std::move(objects_[slot]);
  // The last object fills the gap: releasing slot 1 of 5 moves slot 4 into 1, so list order is not
  // stable.
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->sceneSlot_ = slot;
  }
  objects_.pop_back();
  return out;
}

void Scene::indexObject(GameObject& g) {
  byName_[g.name()].add(&g);
  byTag_[g.tag()].add(&g);
  if (!g.transform().parent()) roots_.add(&g);
  for (const auto& c : g.components()) types_.add(c.get());
}

// Buckets are looked up by the current name and tag, so a change must first go through renamed or
// retagged.
void Scene::unindexObject(GameObject& g) {
  if (auto it = byName_.find(g.name()); it != byName_.end()) it->second.remove(&g);
  if (auto it = byTag_.find(g.tag()); it != byTag_.end()) it->second.remove(&g);
  roots_.remove(&g);
  for (const auto& c : g.components()) types_.remove(c.get());
}

// Call after the name has changed: the new bucket comes from g.name().
void Scene::renamed(GameObject& g, const std::string& oldName) {
  if (auto it = byName_.find(oldName); it != byName_.end()) it->second.remove(&g);
  byName_[g.name()].add(&g);
}

void Scene::retagged(GameObject& g, const std::string& oldTag) {
  if (auto it = byTag_.find(oldTag); it != byTag_.end()) it->second.remove(&g);
  byTag_[g.tag()].add(&g);
}

}  // namespace engine
