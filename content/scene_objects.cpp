/*
 * Each builder here makes its object through node, which creates it in the scene, hangs it under a
 * parent if one is given and places it; the builder then adds what is seen or touched.
 * groundAround cuts a frame into strips and passes each to groundPiece. hideBox is the exception,
 * as it only alters an object that already exists.
 */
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

GameObject* groundPiece(engine::Scene& s, const std::string& name, const char* tag, Area a, float top,
                        engine::Color color, bool trigger, float depth, GameObject* parent) {
  const engine::Vec3 size{a.maxX - a.minX, depth, a.maxZ - a.minZ};
  // The centre lies half a depth under top, so the upper face stays at top whatever the depth: top
  // 0 and depth 2 give a centre at -1 and faces at 0 and -2.
  GameObject* g = node(s, name, parent, {(a.minX + a.maxX) / 2, top - depth / 2, (a.minZ + a.maxZ) / 2});
  if (tag) g->setTag(tag);
  auto* c = g->addComponent<engine::BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  // Only the top is ever seen, and it is flat: one face's pixels, no shadow to cast.
  auto* face = g->addComponent<engine::MeshRenderer>(engine::Primitive::Box, engine::Vec3(size.x, 0.02f, size.z), color);
  // Lifts the 0.02 thick slab until its upper face is level with the collider's: at depth 1 its
  // centre is at 0.49 and its face at 0.5.
  face->center = {0, depth / 2 - 0.01f, 0};
  face->castShadows = false;
  return g;
}

GameObject* groundAround(engine::Scene& s, const std::string& name, const char* tag, Area in, Area out, float top,
                         engine::Color color, bool trigger, float depth) {
  GameObject* holder = node(s, name);
  // The first two strips run the full z range and the other two only the inner x range, so no
  // corner is covered twice.
  const Area pieces[] = {{out.minX, in.minX, out.minZ, out.maxZ},
                         {in.maxX, out.maxX, out.minZ, out.maxZ},
                         {in.minX, in.maxX, out.minZ, in.minZ},
                         {in.minX, in.maxX, in.maxZ, out.maxZ}};
  // Where the inner area reaches the outer edge, the strip has no width and is left out, as on the
  // river bank side of the open sea.
  for (const Area& a : pieces)
    if (a.maxX > a.minX && a.maxZ > a.minZ) groundPiece(s, name, tag, a, top, color, trigger, depth, holder);
  return holder;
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
  // The renderers come with the model, so colouring has to follow attachModel.
  for (auto* r : holder->getComponentsInChildren<engine::MeshRenderer>(true)) r->color = color;
}

void hideBox(GameObject* point) {
  if (auto* box = point->getComponent<engine::MeshRenderer>()) box->setEnabled(false);
}

}  // namespace content::scene_objects
