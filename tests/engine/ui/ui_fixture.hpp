/*
 * Prepares the scene that UI tests start from and gives them helpers that create a widget, attach
 * it to a parent and place it.
 */
#pragma once
// A test world with one canvas, and widgets placed on it by their bottom-left corner.
#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "tests/support/test_world.hpp"

namespace test {

class UiFixture : public ::testing::Test {
 protected:
  TestWorld world;
  engine::Canvas* canvas = nullptr;

  // canvas is null until this runs, so a derived fixture that overrides SetUp() must call this one
  // before making widgets.
  void SetUp() override {
    world.loadEmptyScene();
    canvas = engine::GameObject::create("Canvas")->addComponent<engine::Canvas>();
  }
  // A null parent means the canvas. make() fixes the anchor at {0, 0}; call this directly for
  // another anchor.
  engine::GameObject* widgetObject(const char* name, engine::Transform* parent, engine::Vec2 anchor,
                                   engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* g = engine::GameObject::create(name);
    g->transform().setParent(parent ? parent : &canvas->transform(), false);
    engine::rectTransformOf(*g).place(anchor, pos, size);
    return g;
  }
  template <class W>
  W* make(const char* name, engine::Vec2 pos, engine::Vec2 size, engine::Transform* parent = nullptr) {
    return widgetObject(name, parent, {0, 0}, pos, size)->addComponent<W>();
  }
  engine::EventSystem& events() { return world.engine().system<engine::EventSystem>(); }
};

}  // namespace test
