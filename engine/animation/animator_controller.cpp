/*
 * Builds controllers and looks up their layers and states. The builders append to vectors and hand
 * back a reference or index into them, while the lookups scan by exact name in insertion order, so
 * the first of two equal names wins. Building into a layer number past the end creates the layers
 * up to it; looking a state up there returns null instead.
 */
#include "engine/animation/animator_controller.hpp"

namespace engine {

int AnimatorLayer::indexOf(const std::string& state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

const AnimatorState* AnimatorLayer::find(const std::string& state) const {
  const int i = indexOf(state);
  return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

// A fresh controller has one layer, so asking for layer 2 appends two default ones. A negative
// number means layer 0.
AnimatorState& AnimatorController::state(std::string n, float length, bool loop, int layer) {
  while (layers.size() <= static_cast<size_t>(std::max(layer, 0))) layers.push_back({});
  auto& l = layers[static_cast<size_t>(std::max(layer, 0))];
  l.states.push_back({});
  AnimatorState& s = l.states.back();
  s.name = std::move(n);
  s.length = length;
  s.loop = loop;
  return s;
}

int AnimatorController::addLayer(std::string n, float weight, std::vector<std::string> mask) {
  layers.push_back({});
  layers.back().name = std::move(n);
  layers.back().defaultWeight = weight;
  layers.back().mask = std::move(mask);
  return static_cast<int>(layers.size()) - 1;
}

// The reference points into the layer's anyState list, so finish its conditions and duration
// before adding another any-state transition there.
AnimatorTransition& AnimatorController::fromAnyState(std::string destination, int layer) {
  while (layers.size() <= static_cast<size_t>(std::max(layer, 0))) layers.push_back({});
  auto& any = layers[static_cast<size_t>(std::max(layer, 0))].anyState;
  any.push_back({});
  any.back().destination = std::move(destination);
  return any.back();
}

AnimatorState* AnimatorController::findState(const std::string& n, int layer) {
  if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return nullptr;
  auto& states = layers[static_cast<size_t>(layer)].states;
  for (auto& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

}  // namespace engine
