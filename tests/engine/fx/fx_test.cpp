#include <gtest/gtest.h>

#include "engine/fx/free_look_cam.hpp"
#include "engine/fx/minimap_marker.hpp"
#include "engine/fx/minimap_view.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/fx/screen_fader.hpp"
#include "engine/fx/third_person_user_control.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/joystick.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

class FxTest : public ::testing::Test {
 protected:
  test::TestWorld world;
  void SetUp() override { world.loadEmptyScene(); }
};

TEST_F(FxTest, MinimapMarkerRemovalHidesOrDestroys) {
  auto* a = GameObject::create("pickup")->addComponent<MinimapMarker>();
  auto* b = GameObject::create("EnemyTank")->addComponent<MinimapMarker>();
  EXPECT_EQ(MinimapMarker::shown().size(), 2u);
  a->remove(false);
  EXPECT_EQ(MinimapMarker::shown(), std::vector<MinimapMarker*>{b});
  EXPECT_NE(a->gameObject().getComponent<MinimapMarker>(), nullptr);  // kept, hidden

  GameObject* tank = &b->gameObject();
  tank->sendMessage("RemoveMarker", true);  // by name, with the destroy flag
  EXPECT_TRUE(MinimapMarker::shown().empty());
  world.step();
  EXPECT_EQ(tank->getComponent<MinimapMarker>(), nullptr);
  EXPECT_NE(GameObject::find("EnemyTank"), nullptr);  // only the marker goes
}

// A minimap box shows its camera's view from straight above, north up: a marker in view sits
// where that camera sees it, one out of view is held at the box's edge on the line toward it, and
// the map's camera never becomes the view however deep it is.
TEST_F(FxTest, MinimapViewPlacesMarkersWhereItsCameraSeesThem) {
  auto* main = GameObject::create("Main")->addComponent<Camera>();
  auto* cam = GameObject::create("MapCamera")->addComponent<Camera>();
  cam->inset = true;
  cam->orthographic = true;
  cam->orthographicSize = 50;  // 50 m from the centre to the top edge: 100 reference units
  cam->depth = 10;
  cam->transform().setPosition({100, 200, 300});
  cam->transform().setRotation(euler(90, 0, 0));
  ASSERT_LT(angleBetween(cam->transform().forward(), Vec3(0, -1, 0)), 0.01f);
  EXPECT_EQ(Camera::viewing(), main);

  auto* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
  GameObject* box = GameObject::create("MiniMap");
  box->transform().setParent(&canvas->transform(), false);
  rectTransformOf(*box).place({0, 0}, {20, 500}, {200, 200});  // centre (120, 600)
  auto* view = box->addComponent<MinimapView>();
  view->camera = cam;
  struct Case {
    const char* what;
    Vec3 world;
    Vec2 at;
    bool inside;
  };
  const Case cases[] = {
      {"under the camera", {100, 0, 300}, {120, 600}, true},
      {"25 m east", {125, 5, 300}, {170, 600}, true},
      {"25 m north", {100, 0, 325}, {120, 650}, true},
      {"40 m south-west", {60, 0, 260}, {40, 520}, true},
      {"far east: at the right edge", {400, 0, 300}, {216, 600}, false},
      {"far north-east: toward the corner", {400, 0, 600}, {216, 696}, false},
      {"far south, a little west", {90, 0, -700}, {119.04f, 504}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [at, inside] = view->place(c.world, 4);
    EXPECT_NEAR(at.x, c.at.x, 0.05f);
    EXPECT_NEAR(at.y, c.at.y, 0.05f);
    EXPECT_EQ(inside, c.inside);
  }
  view->camera = Ref<Camera>();
  EXPECT_FALSE(view->place({100, 0, 300}).second) << "no camera, nothing in view";
}

TEST_F(FxTest, ScreenFaderFadesWhileItsBehaviourRunsAndRestartsWhenSwitchedOn) {
  auto* fader = GameObject::create("imgFader")->addComponent<ScreenFader>();
  fader->duration = 1.0f;
  world.step();  // Start, then the first frame of fading
  world.step(30);
  EXPECT_NEAR(fader->alpha(), 0.5f, 0.03f);
  world.step(40);
  EXPECT_EQ(fader->alpha(), 0.0f);
  EXPECT_TRUE(fader->finished());

  // The image and the behaviour switch apart.
  fader->setEnabled(false);
  fader->image()->setEnabled(false);
  EXPECT_FALSE(fader->image()->enabled());
  fader->image()->setEnabled(true);
  fader->setEnabled(true);
  EXPECT_EQ(fader->alpha(), 1.0f);
  EXPECT_FALSE(fader->finished());
  EXPECT_FALSE(fader->image()->raycastTarget);
}

TEST_F(FxTest, ParticleEffectLivesForEmissionPlusLifetime) {
  auto* fx = GameObject::create("explosion")->addComponent<ParticleEffect>();
  fx->duration = 0.5f;
  fx->lifetime = 1.0f;
  fx->emissionRate = 10;
  world.step(30);  // 0.5 s
  const auto puffs = fx->puffs();
  EXPECT_GE(puffs.size(), 4u);
  EXPECT_LE(puffs.size(), 6u);
  EXPECT_EQ(fx->puffs().size(), puffs.size());  // a pure function of time
  EXPECT_EQ(fx->puffs()[0].position, puffs[0].position);
  world.step(30);  // 1.0 s: no longer emitting, puffs still alive
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_TRUE(fx->isAlive());
  world.step(35);  // past 1.5 s
  EXPECT_FALSE(fx->isAlive());
  EXPECT_TRUE(fx->puffs().empty());
}

// A stopped game (time scale 0) holds an effect where it is, unless it plays on real time.
TEST_F(FxTest, AStoppedGameHoldsAnEffectUnlessItPlaysOnRealTime) {
  for (bool real : {false, true}) {
    SCOPED_TRACE(real);
    Time::setTimeScale(0);
    auto* fx = GameObject::create("splash")->addComponent<ParticleEffect>();
    fx->duration = 0.3f;
    fx->lifetime = 1.0f;
    fx->emissionRate = 40;
    fx->unscaledTime = real;
    world.step(30);
    if (real) {
      EXPECT_NEAR(fx->time(), 0.5f, 0.02f);
      EXPECT_GE(fx->puffs().size(), 10u);
    } else {
      EXPECT_EQ(fx->time(), 0.0f);
      EXPECT_LE(fx->puffs().size(), 1u);
    }
    Time::setTimeScale(1);
  }
}

TEST_F(FxTest, AMovingEmitterLeavesATrailInWorldSpaceAndCarriesItsPuffsInLocalSpace) {
  for (auto space : {ParticleEffect::Space::Local, ParticleEffect::Space::World}) {
    GameObject* g = GameObject::create("trail");
    auto* fx = g->addComponent<ParticleEffect>();
    fx->loop = true;
    fx->lifetime = 2.0f;
    fx->emissionRate = 20;
    fx->startSpeed = 0;
    fx->simulationSpace = space;
    fx->play();  // as the template's effect starts, with its settings made
    // One second flying along +X at 10 m/s.
    for (int i = 1; i <= 60; ++i) {
      g->transform().setPosition({i / 6.0f, 0, 0});
      world.step(1);
    }
    float nearest = 1e9f, farthest = -1e9f;
    for (const auto& p : fx->puffs()) {
      nearest = std::min(nearest, p.position.x);
      farthest = std::max(farthest, p.position.x);
    }
    if (space == ParticleEffect::Space::World) {
      EXPECT_NEAR(nearest, 0.0f, 0.01f) << "the first puff stays where the emitter started";
      EXPECT_NEAR(farthest, 10.0f, 0.55f) << "the newest, born within the last twentieth of a second, by the emitter";
    } else {
      EXPECT_NEAR(nearest, 10.0f, 1e-3f) << "every puff goes with the emitter";
      EXPECT_NEAR(farthest, 10.0f, 1e-3f);
    }
  }
}

// A body that records what the control hands it each physics step.
class Body : public Component, public ThirdPersonMoveTarget {
 public:
  std::vector<Vec3> moves;
  int jumps = 0, crouches = 0;
  void Move(Vec3 move, bool crouch, bool jump) override {
    moves.push_back(move);
    jumps += jump;
    crouches += crouch;
  }
};

TEST_F(FxTest, ThirdPersonControlMovesRelativeToTheMainCameraOncePerStep) {
  GameObject* camObject = GameObject::create("Main Camera");
  camObject->setTag("MainCamera");
  camObject->addComponent<Camera>();
  // Looking along +X and down at the hero: its flattened forward is +X, its right is -Z.
  camObject->transform().setRotation(euler(30, 90, 0));
  GameObject* hero = GameObject::create("hero");
  auto* body = hero->addComponent<Body>();
  hero->addComponent<ThirdPersonUserControl>();
  auto& input = world.engine().system<InputSystem>();

  input.keyDown(KeyCode::W);
  input.keyDown(KeyCode::C);
  world.step(5, 0.02);  // one physics step a frame
  ASSERT_GE(body->moves.size(), 4u);
  EXPECT_NEAR(body->moves.back().x, 1.0f, 1e-5f);
  EXPECT_NEAR(body->moves.back().y, 0.0f, 1e-5f);
  EXPECT_NEAR(body->moves.back().z, 0.0f, 1e-5f);
  EXPECT_GE(body->crouches, 4);
  input.keyUp(KeyCode::W);
  input.keyUp(KeyCode::C);
  input.keyDown(KeyCode::D);
  world.step(2, 0.02);
  EXPECT_NEAR(body->moves.back().z, -1.0f, 1e-5f);
  input.keyUp(KeyCode::D);

  // Frames shorter than the physics step: a jump tapped in a frame without a step is kept for
  // the next step, and used once.
  body->moves.clear();
  input.tapKey(KeyCode::Space);
  world.step(8, 0.005);
  EXPECT_EQ(body->moves.size(), 2u);
  EXPECT_EQ(body->jumps, 1);
}

TEST_F(FxTest, FreeLookRigFollowsAndTurnsWithTheTouchPadUntilSwitchedOff) {
  GameObject* player = GameObject::create("Player");
  player->setTag("Player");
  player->transform().setPosition({10, 0, 0});
  GameObject* padObject = GameObject::create("lookAroundTouchPad");
  auto* pad = padObject->addComponent<TouchPad>();
  GameObject* rig = GameObject::create("FreeLookCameraRig");
  GameObject* pivot = GameObject::create("Pivot");
  pivot->transform().setParent(&rig->transform(), false);
  auto* cam = rig->addComponent<FreeLookCam>();
  cam->touchPad = padObject;
  cam->moveSpeed = 1000;  // snap to the target

  world.step();
  EXPECT_NEAR(rig->transform().position().x, 10.0f, 1e-4f);  // found the player by tag
  pad->drag({20, 0});
  world.step();
  EXPECT_NEAR(cam->lookAngle(), 30.0f, 1e-4f);
  EXPECT_NEAR(rig->transform().forward().x, 0.5f, 1e-4f);
  pad->drag({0, -100});
  world.step();
  EXPECT_EQ(cam->tiltAngle(), cam->tiltMax);  // clamped

  cam->setEnabled(false);
  pad->drag({20, 0});
  world.step();
  EXPECT_NEAR(cam->lookAngle(), 30.0f, 1e-4f);
}

}  // namespace
