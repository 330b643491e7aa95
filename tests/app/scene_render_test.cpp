// The 3D view in a real window: the sun's shadow falls where the sun puts it, and a marker the
// camera stands inside does not tint the screen.
#include <gtest/gtest.h>

#include "app/client.hpp"
#include "engine/graphics/camera.hpp"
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

}  // namespace
