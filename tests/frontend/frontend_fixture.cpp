/*
 * Builds the world a menu test runs in and takes it down again. Game statics are reset on both
 * sides of the world's life, so no test starts from values left by the one before. Scenes are
 * registered by name with a builder function that runs at load, and opening one steps a frame
 * because a load is only applied then.
 */
#include "tests/frontend/frontend_fixture.hpp"

#include "engine/ui/canvas.hpp"

namespace frontend_test {

void resetGameStatics() { test::resetStatics(); }

void FrontendTest::SetUp() {
  resetGameStatics();
  world = std::make_unique<test::TestWorld>();
}

void FrontendTest::TearDown() {
  // The world goes first, so statics written while it is torn down are cleared as well.
  world.reset();
  resetGameStatics();
}

void FrontendTest::addScene(const std::string& name, std::function<void(engine::Scene&)> build) {
  // A name already known keeps its first builder, and the new one is dropped.
  if (engine().sceneIndex(name) < 0) engine().addScene(name, std::move(build));
}

engine::Scene& FrontendTest::open(const std::string& name, std::function<void(engine::Scene&)> build) {
  addScene(name, std::move(build));
  engine().loadScene(name);
  step();
  return engine().activeScene();
}

std::string FrontendTest::sceneAfterFrame() {
  step();
  return engine().activeScene().name();
}

engine::GameObject* FrontendTest::make(engine::Scene& scene, const std::string& name, engine::GameObject* parent) {
  engine::GameObject* g = scene.createObject(name);
  if (parent) g->transform().setParent(&parent->transform(), false);
  return g;
}

engine::Button* FrontendTest::makeButton(engine::Scene& scene, const std::string& name, engine::GameObject* parent) {
  engine::GameObject* g = make(scene, name, parent);
  g->addComponent<engine::Image>();
  return g->addComponent<engine::Button>();
}

engine::Text* FrontendTest::makeText(engine::Scene& scene, const std::string& name, engine::GameObject* parent) {
  return make(scene, name, parent)->addComponent<engine::Text>();
}

engine::Image* FrontendTest::makeImage(engine::Scene& scene, const std::string& name, engine::GameObject* parent) {
  return make(scene, name, parent)->addComponent<engine::Image>();
}

}  // namespace frontend_test
