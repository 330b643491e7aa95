#include "content/scene_objects.hpp"

#include "engine/model/model.hpp"
#include "engine/physics/collider.hpp"

namespace content::scene_objects {

using engine::GameObject;

GameObject* node(engine::Scene& s, const std::string& name, GameObject* parent, engine::Vec3 local) {
  GameObject* g = s.createObject(name);
  if (parent) g->transform().setParent(&parent->transform(), false);
  g->transform().setLocalPosition(local);
  return g;
}

GameObject* solidBox(engine::Scene& s, const std::string& name, const char* tag, engine::Vec3 center,
                     engine::Vec3 size, engine::Color color, bool trigger, GameObject* parent) {
  GameObject* g = node(s, name, parent, center);
  if (tag) g->setTag(tag);
  auto* c = g->addComponent<engine::BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  g->addComponent<engine::MeshRenderer>(engine::Primitive::Box, size, color);
  return g;
}

engine::Camera* camera(engine::Scene& s, const std::string& name, float depth, bool on, GameObject* parent) {
  GameObject* g = node(s, name, parent);
  auto* cam = g->addComponent<engine::Camera>();
  cam->depth = depth;
  cam->setEnabled(on);
  return cam;
}

void markerRing(engine::Scene& s, GameObject* point, engine::Vec3 at, engine::Vec3 euler, engine::Vec3 scale,
                engine::Color color) {
  GameObject* holder = node(s, "MarkerLook", point, at);
  holder->transform().setLocalEulerAngles(euler);
  holder->transform().setLocalScale(scale);
  if (!engine::attachModel(*holder, "marker_ring")) return;
  for (auto* r : holder->getComponentsInChildren<engine::MeshRenderer>(true)) r->color = color;
}

void hideBox(GameObject* point) {
  if (auto* box = point->getComponent<engine::MeshRenderer>()) box->setEnabled(false);
}

}  // namespace content::scene_objects
