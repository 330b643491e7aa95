/*
 * Keeps a scene object's name, tag and active state in step with its scene and engine, and
 * delivers named messages to its components. Changes are stored first and announced afterwards, so
 * whoever is told already reads the new state. Activity flows down the transform tree, with each
 * object combining its own flag with its parent's result.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/engine.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name) { return Engine::current().createObject(std::move(name)); }

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::setName(std::string name) {
  if (name == name_) return;
  // The old name is kept because the scene is told both the object, which by then has the new
  // name, and the name it had before.
  std::string old = std::move(name_);
  name_ = std::move(name);
  scene_->renamed(*this, old);
}

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  scene_->retagged(*this, old);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* p = transform_.parent();
  // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes,
  // and no callbacks run until that parent becomes active.
  refreshActiveInHierarchy(!p || p->gameObject().activeInHierarchy());
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk here, since the children's inputs have not changed either.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) engine().objectActivated(*this);
  else engine().objectDeactivated(*this);
  // Copy: an OnEnable or OnDisable may reparent.
  const auto children = transform_.children();
  // Passes the member, not now, because a callback may have switched this object again.
  for (Transform* c : children) c->gameObject().refreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // The owner must be set before componentAttached, which may start the component's lifecycle.
  ref.gameObject_ = this;
  components_.push_back(std::move(c));
  engine().componentAttached(ref);
}

int GameObject::deliverMessage(std::string_view operation, const Value& argument) {
  int receivers = 0;
  // By index: a receiver may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    const Operations& ops = c->operations();
    if (!ops.has(operation)) continue;
    ++receivers;
    ops.call(*c, operation, argument);
  }
  return receivers;
}

void GameObject::sendMessage(std::string_view operation, const Value& argument, SendMessageOptions options) {
  if (deliverMessage(operation, argument) == 0 && options == SendMessageOptions::RequireReceiver)
    logError("Message \"", operation, "\" to ", name_, " has no receiver");
}

void GameObject::broadcastMessage(std::string_view operation, const Value& argument, SendMessageOptions options) {
  std::vector<GameObject*> all;
  engine().collectSubtree(*this, all);
  int receivers = 0;
  // Receivers are summed over the whole subtree, so counts of 0, 2 and 1 give 3 and no error.
  for (GameObject* g : all) receivers += g->deliverMessage(operation, argument);
  if (receivers == 0 && options == SendMessageOptions::RequireReceiver)
    logError("Message \"", operation, "\" to ", name_, " and its children has no receiver");
}

GameObject* GameObject::find(std::string_view nameOrPath) { return Engine::current().find(nameOrPath); }
GameObject* GameObject::findWithTag(std::string_view tag) { return Engine::current().findWithTag(tag); }
std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  return Engine::current().findGameObjectsWithTag(tag);
}

}  // namespace engine
