#pragma once
// A scene object: name, tag, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Scene;
class Engine;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  // A new object in the active scene (at the origin, no parent).
  static GameObject* create(std::string name = "GameObject");

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  // Marked by destroy(); still readable until the end of the frame.
  bool isDestroying() const { return destroying_; }

  template <class T, class... A>
  T* addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }

  // First component that is a T (enabled or not), or null.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (!c->destroying_)
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroying_)
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then descendants depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named operation on every component of this object that offers it.
  void sendMessage(std::string_view operation, const Value& argument = {},
                   SendMessageOptions options = SendMessageOptions::RequireReceiver);
  // The same on this object and every descendant.
  void broadcastMessage(std::string_view operation, const Value& argument = {},
                        SendMessageOptions options = SendMessageOptions::RequireReceiver);

  // Scene-wide searches (active scene and kept objects), active objects only.
  // find accepts a name or a path "root/child".
  static GameObject* find(std::string_view nameOrPath);
  static GameObject* findWithTag(std::string_view tag);
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;
  void attach(std::unique_ptr<Component> c);
  void refreshActiveInHierarchy(bool parentActive);
  int deliverMessage(std::string_view operation, const Value& argument);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject().collectInChildren<T>(out, includeInactive);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  size_t sceneSlot_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides an object that may be missing or gone: an empty reference is skipped, so wired
// fields left empty in a scene do no harm.
inline void setShown(const Ref<GameObject>& object, bool on) {
  if (GameObject* g = object.get()) g->setActive(on);
}
// Whether an object that may be missing is shown (active in the hierarchy).
inline bool isShown(const Ref<GameObject>& object) {
  const GameObject* g = object.get();
  return g && g->activeInHierarchy();
}

template <class T>
T* Component::getComponent() const { return gameObject_->getComponent<T>(); }
template <class T>
std::vector<T*> Component::getComponents() const { return gameObject_->getComponents<T>(); }
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const { return gameObject_->getComponentInParent<T>(); }

}  // namespace engine
