// The 3D view in a real window: the sun's shadow falls where the sun puts it, a marker the
// camera stands inside does not tint the screen, a model shows its outside, what is too small or
// too far to see is left out, and the HUD's bold type is drawn bold.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "app/client.hpp"
#include "content/widgets.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/graphics/mesh.hpp"
#include "engine/model/model.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/window.hpp"
#include "tests/app/xvfb.hpp"
#include "tests/support/test_world.hpp"

namespace {
using engine::Color;
using engine::Primitive;
using engine::Vec3;

constexpr int kWidth = 640, kHeight = 480;

class SceneRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(test::Xvfb::ensure(error)) << error;
    engine::WindowConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.vsync = false;
    config.resizable = false;
    ASSERT_TRUE(client.openWindow(config, error)) << error;
  }

  engine::SceneRenderer& renderer() {
    return *world.engine().findSystem<engine::RenderSystem>()->sceneRenderer();
  }

  // Loads a scene of a camera looking straight down from 30 m over a grey plane, plus what
  // build adds.
  void show(std::function<void(engine::Scene&)> build) {
    world.engine().addScene("View", [build](engine::Scene& s) {
      engine::GameObject* cam = s.createObject("Camera");
      cam->addComponent<engine::Camera>();
      cam->transform().setPosition({0, 30, 0});
      cam->transform().setLocalEulerAngles({90, 0, 0});
      s.createObject("Ground")->addComponent<engine::MeshRenderer>(Primitive::Plane, Vec3(80, 1, 80),
                                                                  Color(0.45f, 0.45f, 0.45f, 1));
      build(s);
    });
    ASSERT_TRUE(world.engine().loadScene("View"));
    frame();  // the scene is built at the start of the next frame
  }

  // The frame's pixels; read before presenting, as screenshots are.
  engine::Pixels frame() {
    client.frame(1.0 / 60.0);
    engine::Window& w = *world.engine().findSystem<engine::RenderSystem>()->window();
    const engine::Vec2 size = w.drawableSize();
    engine::Pixels p = engine::readFramebuffer(static_cast<int>(size.x), static_cast<int>(size.y));
    client.present();
    return p;
  }

  // The colour (0..1 per channel) where the viewing camera sees a world point.
  static Vec3 colourAt(const engine::Pixels& p, const Vec3& world) {
    const engine::Vec3 s = engine::Camera::viewing()->worldToScreenPoint(world, {float(p.width), float(p.height)});
    const int x = static_cast<int>(s.x), row = p.height - 1 - static_cast<int>(s.y);
    EXPECT_TRUE(x >= 0 && x < p.width && row >= 0 && row < p.height) << "off screen";
    if (x < 0 || x >= p.width || row < 0 || row >= p.height) return Vec3(0);
    const uint8_t* px = &p.rgba[(static_cast<size_t>(row) * p.width + x) * 4];
    return Vec3(px[0], px[1], px[2]) / 255.0f;
  }
  static float brightnessAt(const engine::Pixels& p, const Vec3& world) {
    const Vec3 c = colourAt(p, world);
    return c.x + c.y + c.z;
  }

  test::TestWorld world;
  app::Client client{world.engine()};
};

TEST_F(SceneRenderTest, ALitBoxThrowsItsShadowOnThePlaneWhereTheSunPutsIt) {
  const Vec3 box(0, 5, 0);
  show([&](engine::Scene& s) {
    engine::GameObject* b = s.createObject("Box");
    b->addComponent<engine::MeshRenderer>(Primitive::Box, Vec3(2, 2, 2), Color(0.8f, 0.3f, 0.2f, 1));
    b->transform().setPosition(box);
  });
  // The shadow's middle is where the line from the box toward the sun leaves the ground: two
  // suns from opposite sides put it in two places, each lit by the other sun.
  const Vec3 suns[] = {engine::normalized(Vec3(-0.35f, 0.8f, -0.45f)), engine::normalized(Vec3(0.5f, 0.75f, 0.3f))};
  auto shadowOf = [&](const Vec3& sun) { return box - sun * (box.y / sun.y); };
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    renderer().look.towardSun = suns[i];
    renderer().quality.shadowMapSize = 2048;
    const engine::Pixels shadowed = frame();
    const float inShadow = brightnessAt(shadowed, shadowOf(suns[i]));
    const float elsewhere = brightnessAt(shadowed, shadowOf(suns[1 - i]));
    EXPECT_LT(inShadow, elsewhere * 0.7f) << "shade " << inShadow << " against lit ground " << elsewhere;
    EXPECT_GT(renderer().stats().shadowCasters, 0);

    // Without the shadow map the same spot is as bright as the rest of the ground.
    renderer().quality.shadowMapSize = 0;
    const engine::Pixels plain = frame();
    EXPECT_NEAR(brightnessAt(plain, shadowOf(suns[i])), brightnessAt(plain, shadowOf(suns[1 - i])), 0.05f);
  }
}

TEST_F(SceneRenderTest, AMarkerGlowsFromOutsideAndLeavesTheViewClearFromInside) {
  engine::MeshRenderer* beam = nullptr;
  engine::MeshRenderer* box = nullptr;
  show([&](engine::Scene& s) {
    beam = s.createObject("Beam")->addComponent<engine::MeshRenderer>(Primitive::Cylinder, Vec3(8, 20, 8),
                                                                      Color(0.3f, 1, 0.4f, 0.8f));
    beam->surface = engine::Surface::Marker;
    beam->transform().setPosition({12, 0, 0});
    // A box round the camera, as markers used to be.
    box = s.createObject("Box")->addComponent<engine::MeshRenderer>(Primitive::Box, Vec3(10, 10, 10),
                                                                    Color(0.3f, 1, 0.4f, 0.4f));
    box->transform().setPosition({0, 30, 0});
    box->setEnabled(false);
  });
  const engine::Pixels outside = frame();
  const Vec3 ground = colourAt(outside, {0, 0, 0});
  // Seen from outside, the beam's wall stands out against the ground beside it.
  EXPECT_GT(brightnessAt(outside, {8.5f, 0, 0}), brightnessAt(outside, {6, 0, 0}) + 0.1f);

  // From inside a marker the ground below looks as it did; a see-through lit box tints it.
  box->setEnabled(true);
  box->surface = engine::Surface::Marker;
  EXPECT_LT(engine::distance(colourAt(frame(), {0, 0, 0}), ground), 0.04f);
  box->surface = engine::Surface::Lit;
  EXPECT_GT(engine::distance(colourAt(frame(), {0, 0, 0}), ground), 0.15f);
}

TEST_F(SceneRenderTest, FireGlowsOverTheGroundAndSmokeDarkensIt) {
  engine::ParticleEffect* fire = nullptr;
  engine::ParticleEffect* smoke = nullptr;
  show([&](engine::Scene& s) {
    auto puffs = [&](const char* name, Vec3 at, Color start, engine::ParticleEffect::Blend blend) {
      engine::GameObject* g = s.createObject(name);
      g->transform().setPosition(at);
      auto* e = g->addComponent<engine::ParticleEffect>();
      e->loop = true;
      e->startSpeed = 0.3f;
      e->startSize = 3;
      e->emissionRate = 40;
      e->startColor = start;
      e->endColor = start;
      e->blend = blend;
      return e;
    };
    fire = puffs("Fire", {-6, 4, 0}, Color(1, 0.5, 0.1, 0.9f), engine::ParticleEffect::Blend::Additive);
    smoke = puffs("Smoke", {6, 4, 0}, Color(0.05f, 0.05f, 0.05f, 0.9f), engine::ParticleEffect::Blend::Alpha);
  });
  renderer().quality.shadowMapSize = 0;
  fire->setEnabled(false);
  smoke->setEnabled(false);
  const engine::Pixels bare = frame();
  fire->setEnabled(true);
  smoke->setEnabled(true);
  for (int i = 0; i < 30; ++i) frame();
  const engine::Pixels burning = frame();
  EXPECT_GT(renderer().stats().particles, 20);
  EXPECT_GT(brightnessAt(burning, {-6, 4, 0}), brightnessAt(bare, {-6, 4, 0}) + 0.3f);
  EXPECT_LT(brightnessAt(burning, {6, 4, 0}), brightnessAt(bare, {6, 4, 0}) - 0.3f);
  EXPECT_NEAR(brightnessAt(burning, {0, 0, 0}), brightnessAt(bare, {0, 0, 0}), 0.03f) << "ground between them";
}

TEST_F(SceneRenderTest, ModelsAreDrawnInTheirColoursAndASkinWhereItsBonesPutIt) {
  engine::GameObject* person = nullptr;
  show([&](engine::Scene& s) {
    engine::GameObject* car = s.createObject("Car");
    ASSERT_NE(engine::attachModel(*car, "car"), nullptr);
    car->transform().setLocalScale({2, 2, 2});
    person = s.createObject("Person");
    ASSERT_NE(engine::attachModel(*person, "figure"), nullptr);
    person->transform().setPosition({10, 0, 0});
    person->transform().setLocalScale({4, 4, 4});
  });
  // Colours as the sun shows them, with no shadow of the body over the arm.
  renderer().quality.shadowMapSize = 0;
  // The car's bonnet, in front of the cabin, shows its red paint.
  const Vec3 bonnet = colourAt(frame(), {0, 0, 3});
  EXPECT_GT(bonnet.x, 2 * bonnet.y);
  EXPECT_GT(bonnet.x, 2 * bonnet.z);

  // The left arm raised to point ahead: the forearm, drawn skinned on the GPU, is seen where its
  // bones put its vertices, over ground that showed grey before.
  std::vector<engine::SkinnedMeshRenderer*> skins = person->getComponentsInChildren<engine::SkinnedMeshRenderer>();
  ASSERT_EQ(skins.size(), 3u);
  const engine::SkinnedMeshRenderer& flesh = *skins[1];
  person->transform().find("Figure/Hips/Spine/Arm.L")->setLocalRotation(engine::euler({-90, 0, 0}));
  Vec3 forearm(0);
  int vertices = 0;
  for (size_t v = 0; v < flesh.mesh->joints.size(); ++v)
    if (flesh.mesh->joints[v][0] == 3) {
      forearm += flesh.skinnedPosition(v);
      ++vertices;
    }
  ASSERT_GT(vertices, 0);
  forearm /= static_cast<float>(vertices);
  person->transform().find("Figure/Hips/Spine/Arm.L")->setLocalRotation(engine::Quat(1, 0, 0, 0));
  const Vec3 ground = colourAt(frame(), forearm);
  EXPECT_NEAR(ground.x, ground.z, 0.03f) << "grey ground where the arm will be";
  person->transform().find("Figure/Hips/Spine/Arm.L")->setLocalRotation(engine::euler({-90, 0, 0}));
  const Vec3 arm = colourAt(frame(), forearm);
  EXPECT_GT(arm.x - arm.z, 0.08f) << "skin over the ground";
}

TEST_F(SceneRenderTest, WhatIsTooSmallOrTooFarIsNotDrawnAndSmallRoundThingsAreCoarse) {
  // One round thing seen from the side, at a size and a distance; what a frame draws of it.
  struct Case {
    Primitive shape;
    Vec3 size;
    float distance;
    int detail;  // -1: not drawn; 0 the fine mesh, 1 coarse, 2 the coarsest
  };
  const Case cases[] = {
      {Primitive::Sphere, Vec3(4), 20, 0},          // close: the fine mesh
      {Primitive::Sphere, Vec3(4), 120, 1},         // a few dozen pixels: coarse
      {Primitive::Sphere, Vec3(4), 600, 2},         // a few pixels: the coarsest
      {Primitive::Sphere, Vec3(0.3f), 400, -1},     // under a pixel
      {Primitive::Sphere, Vec3(1), 400, -1},        // under three pixels
      {Primitive::Sphere, Vec3(60), 1000, -1},      // large but past the end of the fog
      {Primitive::Cylinder, Vec3(4, 4, 4), 20, 0},  // a drum near by
      {Primitive::Cylinder, Vec3(0.2f, 6, 0.2f), 20, 2},  // a post as tall, a few pixels across
  };
  std::map<Primitive, std::array<int, 3>> triangles;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.shape) << " at " << c.distance);
    world.engine().addScene("Far", [&](engine::Scene& s) {
      engine::GameObject* cam = s.createObject("Camera");
      cam->addComponent<engine::Camera>();
      s.createObject("Ball")->addComponent<engine::MeshRenderer>(c.shape, c.size, Color(0.8f, 0.3f, 0.2f, 1))
          ->transform().setPosition({0, 0, c.distance});
    });
    ASSERT_TRUE(world.engine().loadScene("Far"));
    frame();
    frame();
    const engine::DrawStats& stats = renderer().stats();
    EXPECT_EQ(stats.drawn, c.detail >= 0 ? 1 : 0);
    if (c.detail >= 0) triangles[c.shape][static_cast<size_t>(c.detail)] = stats.triangles;
  }
  const std::array<int, 3>& sphere = triangles[Primitive::Sphere];
  EXPECT_GT(sphere[2], 0);
  EXPECT_LE(sphere[1] * 3, sphere[0]) << "the coarse sphere has a third of the fine one's triangles or fewer";
  EXPECT_LT(sphere[2], sphere[1]);
  const std::array<int, 3>& cylinder = triangles[Primitive::Cylinder];
  EXPECT_GT(cylinder[2], 0);
  EXPECT_LT(cylinder[2] * 2, cylinder[0]) << "a thin post takes the coarsest mesh";
}

TEST_F(SceneRenderTest, SeeThroughThingsBlendFromTheBackToTheFront) {
  // A half see-through red pane over a blue one, seen from above: the nearer one's colour wins
  // whichever of them the scene made first.
  for (const bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst);
    show([&](engine::Scene& s) {
      auto pane = [&](const char* name, float height, Color c) {
        engine::GameObject* g = s.createObject(name);
        g->addComponent<engine::MeshRenderer>(Primitive::Box, Vec3(6, 0.5f, 6), c);
        g->transform().setPosition({0, height, 0});
      };
      if (nearFirst) pane("Near", 20, Color(1, 0, 0, 0.5f));
      pane("Far", 5, Color(0, 0, 1, 0.5f));
      if (!nearFirst) pane("Near", 20, Color(1, 0, 0, 0.5f));
    });
    renderer().quality.shadowMapSize = 0;
    const Vec3 c = colourAt(frame(), {0, 20, 0});
    EXPECT_GT(c.x, c.z + 0.1f) << "red over blue";
  }
}

TEST_F(SceneRenderTest, AModelShowsItsOutsideAndHidesWhatIsInsideIt) {
  // The minibus's dark window band runs inside its red body, just under the roof.
  show([&](engine::Scene& s) {
    engine::GameObject* bus = s.createObject("Bus");
    ASSERT_NE(engine::attachModel(*bus, "sky_cruiser"), nullptr);
    bus->transform().setLocalScale({3, 3, 3});
  });
  renderer().quality.shadowMapSize = 0;
  const Vec3 roof = colourAt(frame(), {0, 6.6f, -2.7f});
  EXPECT_GT(roof.x, 2 * roof.y) << "the red roof, not the window band under it";
  EXPECT_GT(roof.x, 2 * roof.z);
  EXPECT_GT(roof.x, 0.4f) << "lit from the sky above";
}

}  // namespace

namespace {
// Pixels of a picture's rows [from, to) (counted from the top) near white.
int whiteIn(const engine::Pixels& p, int from, int to) {
  int n = 0;
  for (int row = from; row < to; ++row)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = &p.rgba[(static_cast<size_t>(row) * p.width + x) * 4];
      n += px[0] > 235 && px[1] > 235 && px[2] > 235;
    }
  return n;
}
}  // namespace

// The same words in the same size, one label bold: the bold one inks clearly more of the screen.
TEST_F(SceneRenderTest, BoldLabelsAreDrawnInTheBoldFace) {
  engine::Text* regular = nullptr;
  engine::Text* bold = nullptr;
  show([&](engine::Scene& s) {
    engine::GameObject* canvas = content::widgets::canvas(s, "Canvas");
    regular = content::widgets::label(canvas, "Regular", "GO! 321", {0.5f, 0.75f}, {0, 0}, {1000, 200}, 120);
    bold = content::widgets::label(canvas, "Bold", "GO! 321", {0.5f, 0.25f}, {0, 0}, {1000, 200}, 120);
    bold->bold = true;
  });
  renderer().quality.shadowMapSize = 0;
  const engine::Pixels shown = frame();
  // Rows from the top: the upper label in the upper half.
  const int upper = whiteIn(shown, 0, shown.height / 2), lower = whiteIn(shown, shown.height / 2, shown.height);
  EXPECT_GT(upper, 500) << "the regular label is drawn";
  EXPECT_GT(lower, upper * 1.15f) << "bold " << lower << " against regular " << upper;
}
