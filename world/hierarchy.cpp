/*
 * Flattens a transform tree by recursion, adding each object before its children: a wreck with a
 * door that holds a hinge gives wreck, door, hinge, with the root at index 0.
 */
#include "world/hierarchy.hpp"

namespace game {

namespace {
void add(engine::Transform& t, std::vector<engine::Ref<engine::GameObject>>& out) {
  out.emplace_back(&t.gameObject());
  for (engine::Transform* child : t.children()) add(*child, out);
}
}  // namespace

std::vector<engine::Ref<engine::GameObject>> selfAndDescendants(engine::Transform& root) {
  std::vector<engine::Ref<engine::GameObject>> all;
  add(root, all);
  return all;
}

}  // namespace game
