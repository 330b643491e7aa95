/*
 * Builds an object in the current scene and returns its component, so tests reach the rest through
 * gameObject(). dynamicBox is box plus a Rigidbody.
 */
#pragma once
// Small scene builders the physics tests share.
#include <string>

#include "engine/physics/physics.hpp"

namespace test {

inline engine::BoxCollider* box(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                                bool trigger = false) {
  engine::GameObject* g = engine::GameObject::create(name);
  g->transform().setPosition(position);
  auto* c = g->addComponent<engine::BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return c;
}

// The top face lies at y = 0: centre -0.5 plus half the height of 1.
inline engine::BoxCollider* ground() { return box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

// A unit cube, so it rests with its centre 0.5 above a floor.
inline engine::Rigidbody* dynamicBox(const std::string& name, const engine::Vec3& position, float mass = 1) {
  engine::BoxCollider* c = box(name, position, {1, 1, 1});
  auto* rb = c->gameObject().addComponent<engine::Rigidbody>();
  rb->mass = mass;
  return rb;
}

}  // namespace test
