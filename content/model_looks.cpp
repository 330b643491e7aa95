/*
 * Gives objects built from primitive shapes the look of loaded models. A mesh renderer without a
 * mesh counts as a primitive, and it is disabled rather than removed once a model has taken its
 * place. Because the hiding comes after the loading, a model that fails to load leaves the old
 * shape visible. Whole models are shared out over an object's named parts, while single boxes are
 * covered by a scaled model or by water tiles. Rotors are turned by a small animation made in
 * code.
 */
#include "content/model_looks.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/model/model.hpp"

namespace content::looks {

using engine::GameObject;

// Renderers that have a mesh are left alone, so this can run after a model was attached without
// hiding the model too.
void hidePrimitives(GameObject& object, bool below) {
  const auto renderers = below ? object.getComponentsInChildren<engine::MeshRenderer>(true)
                               : object.getComponents<engine::MeshRenderer>();
  for (auto* r : renderers)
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
  // Renderers are matched by mesh pointer, not by name, so one that holds its own copy of a mesh
  // keeps its colour. The alpha of each renderer is kept and only red, green and blue change. A
  // material name the model lacks matches nothing.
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
    // Size and offset are scaled together, so the pieces keep their arrangement around the
    // object's origin.
    piece->transform().setLocalScale(piece->transform().localScale() * scale);
    piece->transform().setLocalPosition(piece->transform().localPosition() * scale);
    const std::string& name = piece->name();
    // The name must be longer than the suffix: a piece called just "Look" would leave an empty
    // part name to search for. "RotorLook" goes to the part "Rotor".
    if (name.size() <= kLook.size() || !name.ends_with(kLook)) continue;
    engine::Transform* part = object.transform().findInDescendants(name.substr(0, name.size() - kLook.size()));
    if (!part) continue;  // a part this object has not got: the piece stays on the object
    piece->transform().setParent(part, false);
    hidePrimitives(part->gameObject());
  }
  return true;
}

bool gunship(GameObject& copter, const std::string& modelName) {
  // Where the model's pieces sit on a helicopter that has not got the part objects of its own.
  const std::pair<const char*, engine::Vec3> parts[] = {
      {"Cabin", {0, 0, 0.8f}}, {"Tail", {0, 0.3f, -2.8f}}, {"Rotor", {0, 1.3f, 0.5f}}, {"TailRotor", {0.3f, 0.6f, -4.5f}}};
  for (const auto& [name, at] : parts)
    if (!copter.transform().find(name)) {
      GameObject* g = copter.scene().createObject(name);
      g->transform().setParent(&copter.transform(), false);
      g->transform().setLocalPosition(at);
    }
  // The parts had to exist before this call, or the pieces would find nothing to attach to and
  // stay on the helicopter itself. On failure the primitives stay shown.
  if (!dress(copter, modelName)) return false;
  hidePrimitives(copter, true);
  // The loop above made sure that both rotors exist, so find can be dereferenced here and below.
  spin(copter.transform().find("Rotor")->gameObject(), "RotorLook", {0, 1, 0}, 4);
  spin(copter.transform().find("TailRotor")->gameObject(), "TailRotorLook", {1, 0, 0}, 7);
  return true;
}

// Stretches the model over the box, axis by axis: a 4 x 2 x 6 box and a model size of 2 x 1 x 3
// give a scale of 2 on each. No part of modelSize may be zero. Returns null if the block has no
// plain box or the model cannot be attached.
GameObject* fitBox(GameObject& block, const std::string& modelName, engine::Vec3 modelSize) {
  auto* box = block.getComponent<engine::MeshRenderer>();
  if (!box || box->mesh || box->primitive != engine::Primitive::Box) return nullptr;
  const engine::Vec3 size = box->size;
  GameObject* holder = block.scene().createObject("Look");
  holder->transform().setParent(&block.transform(), false);
  // The holder sits at the middle of the box's bottom face, so the model should have its origin at
  // its base.
  holder->transform().setLocalPosition(box->center - engine::Vec3(0, size.y / 2, 0));
  holder->transform().setLocalScale(size / modelSize);
  if (!engine::attachModel(*holder, modelName)) return nullptr;
  box->setEnabled(false);
  return holder;
}

void water(GameObject& volume) {
  auto* box = volume.getComponent<engine::MeshRenderer>();
  if (!box || box->mesh) return;
  // Whole tiles, squeezed a little to end at the volume's edges.
  constexpr float kTile = 100;
  const engine::Vec3 size = box->size;
  // Rounds up, with at least one tile. A width of 250 takes 3 tiles scaled to 250 / 300, about
  // 0.83, with centres near -83, 0 and 83 from the middle.
  const int across = std::max(1, static_cast<int>(std::ceil(size.x / kTile)));
  const int along = std::max(1, static_cast<int>(std::ceil(size.z / kTile)));
  const engine::Vec3 scale(size.x / (static_cast<float>(across) * kTile), 1, size.z / (static_cast<float>(along) * kTile));
  for (int i = 0; i < across; ++i)
    for (int j = 0; j < along; ++j) {
      GameObject* tile = volume.scene().createObject("Sea");
      tile->transform().setParent(&volume.transform(), false);
      tile->transform().setLocalPosition(box->center + engine::Vec3(size.x * ((static_cast<float>(i) + 0.5f) / static_cast<float>(across) - 0.5f),
                                                                     size.y / 2,
                                                                     size.z * ((static_cast<float>(j) + 0.5f) / static_cast<float>(along) - 0.5f)));
      tile->transform().setLocalScale(scale);
      if (!engine::attachModel(*tile, "water")) return;
    }
  box->setEnabled(false);
}

void spin(GameObject& part, const std::string& child, engine::Vec3 axis, float turnsPerSecond) {
  // The floor of 0.01 avoids dividing by zero and also catches negative speeds, so reverse a turn
  // through the axis instead. At 4 turns per second the clip lasts 0.25 seconds.
  const float length = 1.0f / std::max(turnsPerSecond, 0.01f);
  auto clip = engine::makeClip("Spin", length, true);
  // Quarter turns, so each key is a short way from the last and the turn keeps its sense.
  auto& track = clip->track(child);
  // Five keys run from 0 to 360 degrees; the last is the same pose as the first, so the turn
  // repeats without a jump. axis should have length 1, as it is multiplied by the angle.
  for (int q = 0; q <= 4; ++q) track.rotationKey(length * static_cast<float>(q) / 4, axis * (90.0f * static_cast<float>(q)));
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = "Spin";
  controller->state("Spin").motion(clip);
  part.addComponent<engine::Animator>()->controller = controller;
}

}  // namespace content::looks
