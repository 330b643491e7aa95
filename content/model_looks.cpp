#include "content/model_looks.hpp"

#include <algorithm>

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/model/model.hpp"

namespace content::looks {

using engine::GameObject;

void hidePrimitives(GameObject& object) {
  for (auto* r : object.getComponents<engine::MeshRenderer>())
    if (!r->mesh) r->setEnabled(false);
}

void recolour(GameObject& object, const std::string& modelName, const std::string& material, engine::Color color) {
  const auto model = engine::Model::load(modelName);
  if (!model) return;
  std::vector<const engine::Mesh*> meshes;
  for (const auto& parts : model->meshes)
    for (const engine::ModelPart& part : parts)
      if (part.material >= 0 && model->materials[static_cast<size_t>(part.material)].name == material)
        meshes.push_back(part.mesh.get());
  for (auto* r : object.getComponentsInChildren<engine::MeshRenderer>(true))
    if (std::find(meshes.begin(), meshes.end(), r->mesh.get()) != meshes.end()) r->color = {color.r, color.g, color.b, r->color.a};
}

bool dress(GameObject& object, const std::string& modelName, float scale) {
  const auto model = engine::Model::load(modelName);
  if (!model) return false;
  const std::vector<GameObject*> objects = model->instantiate(object);
  constexpr std::string_view kLook = "Look";
  for (int root : model->roots) {
    GameObject* piece = objects[static_cast<size_t>(root)];
    piece->transform().setLocalScale(piece->transform().localScale() * scale);
    piece->transform().setLocalPosition(piece->transform().localPosition() * scale);
    const std::string& name = piece->name();
    if (name.size() <= kLook.size() || !name.ends_with(kLook)) continue;
    engine::Transform* part = object.transform().findInDescendants(name.substr(0, name.size() - kLook.size()));
    if (!part) continue;  // a part this object has not got: the piece stays on the object
    piece->transform().setParent(part, false);
    hidePrimitives(part->gameObject());
  }
  return true;
}

void spin(GameObject& part, const std::string& child, engine::Vec3 axis, float turnsPerSecond) {
  const float length = 1.0f / std::max(turnsPerSecond, 0.01f);
  auto clip = engine::makeClip("Spin", length, true);
  // Quarter turns, so each key is a short way from the last and the turn keeps its sense.
  auto& track = clip->track(child);
  for (int q = 0; q <= 4; ++q) track.rotationKey(length * static_cast<float>(q) / 4, axis * (90.0f * static_cast<float>(q)));
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = "Spin";
  controller->state("Spin").motion(clip);
  part.addComponent<engine::Animator>()->controller = controller;
}

}  // namespace content::looks
