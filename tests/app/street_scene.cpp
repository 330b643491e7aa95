/*
 * Lays out a small town on a square grid, then puts a car, a walker, a pane of glass and a camera
 * around one crossing. Every visible piece goes through Maker, whose tally becomes the return
 * value; the camera is created directly and is not counted. Positions derive from the block count,
 * so the view stays on that crossing when the town grows.
 */
#include "tests/app/street_scene.hpp"

#include <random>

#include "engine/graphics/camera.hpp"

namespace test {
namespace {
using engine::Color;
using engine::Primitive;
using engine::Vec3;

struct Maker {
  engine::Scene& scene;
  int count = 0;
  engine::GameObject* part(const char* name, Primitive p, Vec3 position, Vec3 size, Color c,
                           engine::Transform* parent = nullptr) {
    engine::GameObject* g = scene.createObject(name);
    if (parent) g->transform().setParent(parent, false);
    g->transform().setLocalPosition(position);
    // The size goes to the mesh and not to the transform's scale, so children of a part keep
    // unscaled offsets.
    g->addComponent<engine::MeshRenderer>(p, size, c);
    ++count;
    return g;
  }
};
}  // namespace

int buildStreetScene(engine::Scene& scene, int blocks) {
  // A fixed seed repeats the same town on each call. Each building takes five draws in order
  // (height, three colour channels, turn), so an added draw changes everything after it.
  std::mt19937 rng(7);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  Maker m{scene};
  const float block = 40, road = 12, pitch = block + road;
  const float extent = blocks * pitch;

  m.part("Ground", Primitive::Plane, {0, 0, 0}, {extent * 3, 1, extent * 3}, {0.35f, 0.55f, 0.3f, 1});
  for (int i = 0; i <= blocks; ++i) {
    // One more road than blocks, to border both sides. For two blocks the centres are -58, -6 and
    // 46, and the blocks fill -52 to -12 and 0 to 40 between them.
    const float at = -extent / 2 + i * pitch - road / 2;
    m.part("RoadX", Primitive::Box, {0, 0.02f, at}, {extent + road, 0.04f, road}, {0.22f, 0.22f, 0.24f, 1});
    // Lies 0.01 higher than RoadX, so the two surfaces don't flicker where they cross.
    m.part("RoadZ", Primitive::Box, {at, 0.03f, 0}, {road, 0.04f, extent + road}, {0.22f, 0.22f, 0.24f, 1});
  }
  for (int bx = 0; bx < blocks; ++bx)
    for (int bz = 0; bz < blocks; ++bz) {
      const Vec3 centre(-extent / 2 + bx * pitch + block / 2, 0, -extent / 2 + bz * pitch + block / 2);
      m.part("Pavement", Primitive::Box, centre + Vec3(0, 0.1f, 0), {block, 0.2f, block}, {0.6f, 0.6f, 0.58f, 1});
      for (int q = 0; q < 4; ++q) {
        const float h = uniform(8, 45);
        // q picks the quarter: its low bit the x side, its high bit the z side, so q = 1 is +x,
        // -z. Half the height lifts the box to stand on y = 0.
        const Vec3 at = centre + Vec3((q % 2 ? 1 : -1) * block / 4, h / 2, (q / 2 ? 1 : -1) * block / 4);
        const Color c{uniform(0.45f, 0.85f), uniform(0.45f, 0.8f), uniform(0.5f, 0.85f), 1};
        engine::GameObject* b = m.part("Building", Primitive::Box, at, {block / 2 - 3, h, block / 2 - 3}, c);
        b->transform().setLocalEulerAngles({0, uniform(-4, 4), 0});
      }
      const Vec3 corner = centre + Vec3(block / 2 - 1.5f, 0, block / 2 - 1.5f);
      m.part("Trunk", Primitive::Cylinder, corner + Vec3(0, 1.5f, 0), {0.5f, 3, 0.5f}, {0.4f, 0.28f, 0.18f, 1});
      m.part("Crown", Primitive::Sphere, corner + Vec3(0, 4, 0), {3, 3, 3}, {0.2f, 0.5f, 0.22f, 1});
      const Vec3 lamp = centre + Vec3(-block / 2 + 1, 0, block / 2 - 1);
      m.part("Lamp", Primitive::Cylinder, lamp + Vec3(0, 3, 0), {0.25f, 6, 0.25f}, {0.3f, 0.3f, 0.32f, 1});
      m.part("Bulb", Primitive::Sphere, lamp + Vec3(0, 6.2f, 0), {0.7f, 0.7f, 0.7f}, {1, 0.95f, 0.7f, 1});
    }

  // A car on the road in front of the camera, and someone walking beside it.
  const float street = -extent / 2 + pitch - road / 2;
  engine::GameObject* car = m.part("Car", Primitive::Box, {street + 2, 0.9f, street + 14}, {2, 0.9f, 4.2f},
                                   {0.85f, 0.12f, 0.1f, 1});
  car->transform().setLocalEulerAngles({0, 20, 0});
  m.part("Cabin", Primitive::Box, {0, 0.75f, -0.2f}, {1.7f, 0.6f, 2.2f}, {0.15f, 0.2f, 0.3f, 1}, &car->transform());
  for (int w = 0; w < 4; ++w) {
    engine::GameObject* wheel =
        m.part("Wheel", Primitive::Cylinder, {(w % 2 ? 1.0f : -1.0f), -0.35f, (w / 2 ? 1.4f : -1.4f)},
               {0.8f, 0.3f, 0.8f}, {0.08f, 0.08f, 0.08f, 1}, &car->transform());
    // Tips the upright cylinder on its side, so its axis runs across the car like an axle.
    wheel->transform().setLocalEulerAngles({0, 0, 90});
  }
  m.part("Walker", Primitive::Capsule, {street - 3.5f, 0.9f, street + 10}, {0.6f, 1.8f, 0.6f}, {0.9f, 0.75f, 0.3f, 1});
  m.part("Glass", Primitive::Box, {street - 1, 1.5f, street + 24}, {3, 3, 0.2f}, {0.6f, 0.8f, 1.0f, 0.4f});

  engine::GameObject* eye = scene.createObject("Main Camera");
  eye->setTag("MainCamera");
  eye->transform().setPosition({street, 5, street - 30});
  eye->transform().setEulerAngles({8, 0, 0});
  eye->addComponent<engine::Camera>();
  // Two blocks give 51: the ground, 6 roads, 9 parts on each of 4 blocks, and 8 for the car,
  // walker and glass.
  return m.count;
}

}  // namespace test
