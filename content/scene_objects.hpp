#pragma once
// Builders for the objects of the level scenes' world: plain nodes, drawn boxes with colliders and
// cameras. The widgets of their HUDs come from the widget kit (content/widgets.hpp).
#include <string>

#include "engine/core/engine.hpp"
#include "engine/graphics/camera.hpp"

namespace content::scene_objects {

// An object at a local position, under parent or at the root.
engine::GameObject* node(engine::Scene& s, const std::string& name, engine::GameObject* parent = nullptr,
                         engine::Vec3 local = {0, 0, 0});
// A solid (or trigger) box that is also drawn.
engine::GameObject* solidBox(engine::Scene& s, const std::string& name, const char* tag, engine::Vec3 center,
                             engine::Vec3 size, engine::Color color, bool trigger = false,
                             engine::GameObject* parent = nullptr);
// Level ground (or sea) that fills `outer` round `inner`, seen from above, in up to four flat
// pieces that never lie over one another: the land beyond a district out to where the fog hides
// everything. Each is a collider (a trigger for the sea) `depth` deep under its top, drawn as
// one flat face that casts no shadow. Returns their holder.
struct Area {
  float minX, maxX, minZ, maxZ;
};
engine::GameObject* groundAround(engine::Scene& s, const std::string& name, const char* tag, Area inner, Area outer,
                                 float top, engine::Color color, bool trigger = false, float depth = 1);
// One such piece over an area.
engine::GameObject* groundPiece(engine::Scene& s, const std::string& name, const char* tag, Area area, float top,
                                engine::Color color, bool trigger = false, float depth = 1,
                                engine::GameObject* parent = nullptr);
engine::Camera* camera(engine::Scene& s, const std::string& name, float depth, bool on,
                       engine::GameObject* parent = nullptr);
// A glowing ring of the marker model under a marker point, at a local pose and scale (a tall thin
// one is a beam that shows the point from afar).
void markerRing(engine::Scene& s, engine::GameObject* point, engine::Vec3 at, engine::Vec3 euler, engine::Vec3 scale,
                engine::Color color);
// The point's own box is kept as its trigger but not drawn, so going into it never tints the screen.
void hideBox(engine::GameObject* point);

}  // namespace content::scene_objects
