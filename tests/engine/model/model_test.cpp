// Models from glTF files: node trees become child objects, meshes keep their materials, skinned
// meshes follow their bones, and damaged files are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/animation/animation.hpp"
#include "engine/core/log.hpp"
#include "engine/image/texture.hpp"
#include "engine/model/model.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

// Compares by straight-line distance, so the tolerance bounds the whole offset and not each axis
// on its own.
void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
  EXPECT_LT(distance(a, b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

class ModelTest : public ::testing::Test {
 protected:
  test::TestWorld world;
  // Models are attached under this object, so paths given to find start at its children.
  GameObject* holder = world.engine().createObject("Holder");
};

TEST_F(ModelTest, ACarsNodesBecomeChildObjectsWithTheirMaterials) {
  holder->transform().setPosition({10, 0, 5});
  // The return value is the model's top object, here Body, or null when the load fails.
  GameObject* body = attachModel(*holder, "car");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->name(), "Body");
  EXPECT_EQ(body->transform().parent(), &holder->transform());
  const char* wheels[] = {"Wheel.FL", "Wheel.FR", "Wheel.RL", "Wheel.RR"};
  for (const char* w : wheels) {
    Transform* t = holder->transform().find(std::string("Body/") + w);
    ASSERT_NE(t, nullptr) << w;
    EXPECT_TRUE(t->gameObject().getComponent<MeshRenderer>()->mesh) << w;
  }
  // Made facing +Z with its left wheels at glTF's +X: in the engine the front still faces +Z and
  // the left wheels are on the left, -X.
  const Vec3 frontLeft = holder->transform().find("Body/Wheel.FL")->localPosition();
  EXPECT_LT(frontLeft.x, 0);
  EXPECT_GT(frontLeft.z, 0);
  // The holder stands at (10, 0, 5) and the wheel sits 0.85 to the right and 1.3 back, which gives
  // x = 10.85 and z = 3.7. This checks the world position, where the lines above checked the local
  // one.
  expectNear(holder->transform().find("Body/Wheel.RR")->position(), Vec3(10.85f, 0.36f, 5 - 1.3f));

  // One renderer per material of the body: paint, glass, and lights that glow.
  const auto parts = body->getComponents<MeshRenderer>();
  // Fatal on purpose, since the parts are indexed below in material order: 0 is the paint and 2
  // the lights.
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_NEAR(parts[0]->color.r, 0.8f, 1e-4f);
  EXPECT_NEAR(parts[0]->color.g, 0.1f, 1e-4f);
  EXPECT_EQ(parts[0]->surface, Surface::Lit);
  EXPECT_GT(parts[2]->emission.r, 0.9f);
  EXPECT_EQ(parts[0]->emission.r, 0.0f);
  // The paint is a box and a cabin: 12 faces of two triangles, wound so their fronts face out.
  const Mesh& paint = *parts[0]->mesh;
  // Two boxes of 6 faces, 2 triangles a face and 3 indices a triangle: 2 * 6 * 2 * 3 = 72.
  EXPECT_EQ(paint.indices.size(), 72u);
  for (size_t i = 0; i < paint.indices.size(); i += 3) {
    const Vec3 a = paint.positions[paint.indices[i]];
    // The cross product of two edges points to the side the winding makes the front, and its dot
    // with the stored normal is positive when both agree. Mirroring an axis reverses winding, so a
    // loader that flips X without also swapping the index order fails here on every triangle.
    const Vec3 face = glm::cross(paint.positions[paint.indices[i + 1]] - a, paint.positions[paint.indices[i + 2]] - a);
    EXPECT_GT(glm::dot(face, paint.normals[paint.indices[i]]), 0) << "triangle " << i / 3;
  }
}

TEST_F(ModelTest, TexturedAndMarkerMaterialsComeThrough) {
  GameObject* building = attachModel(*holder, "building");
  ASSERT_NE(building, nullptr);
  const auto parts = building->getComponents<MeshRenderer>();
  ASSERT_EQ(parts.size(), 2u);
  ASSERT_TRUE(parts[0]->texture);
  EXPECT_EQ(parts[0]->texture->width(), 32);
  // One texture coordinate for each vertex; the two arrays are read with the same index.
  EXPECT_EQ(parts[0]->mesh->uvs.size(), parts[0]->mesh->positions.size());
  EXPECT_FALSE(parts[1]->texture);

  GameObject* ring = attachModel(*holder, "marker_ring");
  ASSERT_NE(ring, nullptr);
  MeshRenderer* glow = ring->getComponent<MeshRenderer>();
  EXPECT_EQ(glow->surface, Surface::Marker);
  EXPECT_FALSE(glow->castShadows);
  EXPECT_LT(glow->color.a, 1.0f);
}

// The game's models: each loads with the parts the game dresses or moves by name, stays
// low-poly, glows where it has lights, and every triangle faces out (a face wound inside out is
// culled away and leaves a hole).
TEST_F(ModelTest, EveryGameModelHasItsNamedPartsAndFacesOut) {
  const std::vector<const char*> humanoid = {"HipsLook", "TorsoLook", "HeadLook", "ArmLLook", "ArmRLook", "FistLLook",
                                             "FistRLook", "LegLLook", "LegRLook", "FootLLook", "FootRLook"};
  const std::vector<const char*> enemyRobot = {"HipsLook", "LeftShinLook",     "RightShinLook",    "ChestLook",
                                               "HeadLook", "LeftShoulderLook", "RightShoulderLook"};
  struct Case {
    const char* model;
    std::vector<const char*> parts;
    bool glows;
  };
  const Case cases[] = {
      {"robot_hero", humanoid, true},
      {"hero", humanoid, false},
      {"kid", humanoid, false},
      {"bat", {"BaseballBatLook"}, false},
      {"rifle", {"RifleLook"}, false},
      {"enemy_robot", enemyRobot, true},
      {"enemy_robot_half", enemyRobot, true},
      {"robot_bike", {"FrameLook", "SeatLook", "FrontWheelLook", "RearWheelLook"}, true},
      {"robot_car", {"Paint", "CarTrim/Wheel.FL", "CarTrim/Wheel.FR", "CarTrim/Wheel.RL", "CarTrim/Wheel.RR"}, true},
      {"robot_heli", {"HullLook", "TailLook", "MainRotorLook", "TailRotorLook"}, true},
      {"enemy_copter", {"CabinLook", "TailLook", "RotorLook", "TailRotorLook"}, false},
      {"tank", {"HullLook", "TurretLook", "BarrelLook"}, false},
      {"copter_wreck", {"WreckShell"}, true},
      {"tank_wreck", {"WreckShell"}, true},
      {"water", {"WaterTile"}, false},
      {"traffic_car", {"Paint", "CarTrim/Wheel.FL", "CarTrim/Wheel.RR"}, true},
      {"police_car", {"Paint", "PoliceLightBar/LightBarRed", "PoliceLightBar/LightBarBlue"}, true},
      {"police_copter", {"CabinLook", "TailLook", "RotorLook", "TailRotorLook"}, false},
      {"car_wreck", {"WreckShell"}, true},
      {"warehouse", {"Warehouse"}, false},
      {"container_stacks", {"ContainerStacks"}, false},
      {"quay_edge", {"QuayEdge"}, false},
      {"gantry_crane", {"GantryCrane"}, false},
      {"ship", {"Ship"}, false},
      {"light_tower", {"LightTower"}, true},
      {"factory_hall", {"FactoryHall"}, false},
      {"workshop", {"Workshop"}, false},
      {"flood_wall", {"FloodWall"}, false},
      {"chimney", {"Chimney"}, false},
      {"storage_tank", {"StorageTank"}, false},
      {"pipe_rack", {"PipeRack"}, false},
      {"fence", {"Fence"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // A new object for each model keeps a part of an earlier model from being found in place of a
    // missing one.
    GameObject* look = world.engine().createObject(c.model);
    ASSERT_NE(attachModel(*look, c.model), nullptr);
    for (const char* part : c.parts) {
      Transform* t = look->transform().find(part);
      ASSERT_NE(t, nullptr) << part;
      auto* r = t->gameObject().getComponent<MeshRenderer>();
      ASSERT_TRUE(r && r->mesh) << part << " has no mesh";
    }
    size_t triangles = 0;
    bool glows = false;
    for (auto* r : look->getComponentsInChildren<MeshRenderer>()) {
      ASSERT_TRUE(r->mesh);
      const Mesh& m = *r->mesh;
      triangles += m.indices.size() / 3;
      // One renderer whose emission channels add up to more than 0.5 makes the whole model count
      // as glowing.
      glows = glows || r->emission.r + r->emission.g + r->emission.b > 0.5f;
      for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]];
        const Vec3 face = glm::cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a);
        // The length of the cross product is twice the triangle's area. A sliver with almost none
        // has no dependable direction, so it is left out of the winding check but still counts as
        // a triangle.
        if (glm::length(face) < 1e-9f) continue;
        ASSERT_GT(glm::dot(face, m.normals[m.indices[i]]), 0) << r->gameObject().name() << " triangle " << i / 3;
      }
    }
    EXPECT_GE(triangles, 50u);
    EXPECT_LE(triangles, 3000u) << "a low-poly model";
    EXPECT_EQ(glows, c.glows);
  }
}

// The volume a closed piece of a mesh encloses, signed by its winding (positive when every face
// turns outward), for each piece whose every edge two of its triangles share the opposite ways.
// Pieces are the triangles joined by corners at the same place (faces keep their own corners).
std::vector<float> closedPieceVolumes(const Mesh& m) {
  // Positions are rounded to a ten-thousandth of a unit before they are compared: 0.50001 and
  // 0.50003 both become 5000 and so count as one place.
  auto key = [&](uint32_t v) {
    const Vec3 p = glm::round(m.positions[v] * 1e4f);
    return std::tuple<long, long, long>(long(p.x), long(p.y), long(p.z));
  };
  std::map<std::tuple<long, long, long>, int> corner;
  std::vector<int> at(m.positions.size());
  // emplace leaves an existing entry alone, so the first vertex at a place gives the corner its
  // number and later ones reuse it. Vertices at places P, Q, P get corners 0, 1, 0.
  for (size_t v = 0; v < m.positions.size(); ++v) at[v] = corner.emplace(key(uint32_t(v)), int(corner.size())).first->second;
  std::vector<int> parent(corner.size());
  std::iota(parent.begin(), parent.end(), 0);
  // Follows the links to the corner that stands for the whole group, and points each corner passed
  // straight at it so that later lookups are short. It is a std::function because the lambda has
  // to call itself.
  std::function<int(int)> root = [&](int c) { return parent[c] == c ? c : parent[c] = root(parent[c]); };
  // Joins the second and third corner of each triangle to the group of the first. Once all
  // triangles are through, two corners have the same root exactly when a chain of triangles links
  // them.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    for (int k = 1; k < 3; ++k) parent[root(at[m.indices[i + k]])] = root(at[m.indices[i]]);
  struct Piece {
    float volume = 0;
    std::map<std::pair<int, int>, int> edges;  // directed edge -> uses
  };
  std::map<int, Piece> pieces;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Piece& piece = pieces[root(at[m.indices[i]])];
    const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    // The signed volume of the tetrahedron between the origin and this triangle. Over a closed
    // surface the parts outside the body cancel, wherever the origin lies: a unit cube sums to 1
    // when wound outward and to -1 when wound inward.
    piece.volume += glm::dot(a, glm::cross(b, c)) / 6;
    // The modulo leads the third corner back to the first: a triangle on corners 4, 7, 9 records 4
    // to 7, 7 to 9 and 9 to 4.
    for (int k = 0; k < 3; ++k) ++piece.edges[{at[m.indices[i + k]], at[m.indices[i + (k + 1) % 3]]}];
  }
  std::vector<float> volumes;
  for (auto& [id, piece] : pieces) {
    // In a closed, evenly wound piece each directed edge occurs once and its reverse once. The rim
    // of an open sheet has no reverse, and two neighbours wound against each other use the same
    // direction twice, so either one rules the piece out.
    bool closed = true;
    for (auto& [edge, uses] : piece.edges) {
      auto back = piece.edges.find({edge.second, edge.first});
      closed = closed && uses == 1 && back != piece.edges.end() && back->second == 1;
    }
    // For an open piece the sum would depend on where the origin lies, so its sign says nothing
    // and it is dropped.
    if (closed) volumes.push_back(piece.volume);
  }
  return volumes;
}

// Every shipped model, as the loader gives it to the renderer: each closed piece (a box, a
// cylinder, an extruded body) winds outward, so culling the back faces leaves its outside.
TEST_F(ModelTest, EveryShippedModelsClosedPiecesFaceOutward) {
  const std::filesystem::path folder = world.engine().contentDir() / "models";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  size_t models = 0, checked = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".glb") continue;
    const std::string name = file.path().stem().string();
    SCOPED_TRACE(name);
    GameObject* look = world.engine().createObject(name);
    ASSERT_NE(attachModel(*look, name), nullptr);
    ++models;
    for (auto* r : look->getComponentsInChildren<MeshRenderer>())
      for (float volume : closedPieceVolumes(*r->mesh)) {
        ++checked;
        EXPECT_GT(volume, 0) << r->gameObject().name() << ": a closed piece faces inward";
      }
  }
  // Without these lower bounds an empty folder, or models with no closed piece at all, would pass
  // with nothing checked.
  EXPECT_GE(models, 20u);
  EXPECT_GE(checked, models * 4) << "most pieces are closed solids";
}

// A vertex of the figure's mesh weighted wholly to one bone.
size_t vertexOf(const SkinnedMeshRenderer& skin, size_t bone) {
  // Only the first of a vertex's joint slots is looked at, with a weight of nearly 1, so the
  // vertex moves rigidly with that one bone.
  for (size_t v = 0; v < skin.mesh->joints.size(); ++v)
    if (skin.mesh->joints[v][0] == bone && skin.mesh->weights[v][0] > 0.999f) return v;
  // The ASSERT macros cannot be used in a function that returns a value, so this records a failure
  // and the caller goes on with vertex 0.
  ADD_FAILURE() << "no vertex on bone " << bone;
  return 0;
}

TEST_F(ModelTest, ASkinnedFigureFollowsItsBonesAndItsWalk) {
  holder->transform().setPosition({3, 0, -2});
  // The holder is both moved and turned, so a skin that left out either part of its pose would
  // miss the positions expected below.
  holder->transform().setLocalEulerAngles({0, 90, 0});
  ASSERT_NE(attachModel(*holder, "figure"), nullptr);
  auto skins = holder->getComponentsInChildren<SkinnedMeshRenderer>();
  ASSERT_EQ(skins.size(), 3u) << "shirt, skin and trousers";
  const SkinnedMeshRenderer& shirt = *skins[0];
  const std::vector<std::string> bones = {"Hips", "Spine", "Head", "Arm.L", "Arm.R", "Leg.L", "Leg.R"};
  ASSERT_EQ(shirt.bones.size(), bones.size());
  // The bone numbers passed to vertexOf below rest on this order: 2 is Head, 3 is Arm.L and 5 is
  // Leg.L.
  for (size_t i = 0; i < bones.size(); ++i) EXPECT_EQ(shirt.bones[i]->name(), bones[i]);
  EXPECT_EQ(holder->transform().find("Figure/Hips/Spine/Arm.L")->gameObject().name(), "Arm.L");

  // At rest every vertex sits where the mesh has it, carried by the holder's pose.
  const size_t hand = vertexOf(*skins[1], 3);  // the left forearm, on Arm.L
  const Mat4 holderWorld = holder->transform().localToWorldMatrix();
  const Vec3 rest = Vec3(holderWorld * Vec4(skins[1]->mesh->positions[hand], 1));
  expectNear(skins[1]->skinnedPosition(hand), rest);
  // At rest a bone's pose and its inverse bind matrix cancel, which leaves the holder's world
  // matrix for every joint. The four columns are compared one by one.
  for (const Mat4& j : shirt.jointMatrices())
    for (int c = 0; c < 4; ++c) expectNear(Vec3(j[c]), Vec3(holderWorld[c]));

  // The arm raised at the shoulder: the hand turns about the shoulder, the head stays.
  Transform& arm = *holder->transform().find("Figure/Hips/Spine/Arm.L");
  const Vec3 shoulder = arm.position();
  arm.setLocalRotation(euler({-90, 0, 0}));
  // The arm turns about the holder's axes, but the positions are in world space. Undoing the
  // holder's rotation, turning, and applying it again gives the same turn in world axes.
  const Quat turn = holder->transform().rotation() * euler({-90, 0, 0}) * glm::inverse(holder->transform().rotation());
  expectNear(skins[1]->skinnedPosition(hand), shoulder + turn * (rest - shoulder));
  const size_t face = vertexOf(*skins[1], 2);
  // The head does not hang below the arm, so its vertex must stay at the rest position.
  expectNear(skins[1]->skinnedPosition(face), Vec3(holderWorld * Vec4(skins[1]->mesh->positions[face], 1)));
  // The identity rotation, w first, puts the arm back at rest before the walk is played.
  arm.setLocalRotation(Quat(1, 0, 0, 0));

  // The file's walk, played as a clip: a quarter of the way in, the left leg swings 30 degrees
  // about X and its foot goes with it.
  auto model = Model::load("figure");
  ASSERT_TRUE(model->clip("Walk"));
  EXPECT_FLOAT_EQ(model->clip("Walk")->length, 1.0f);
  auto* anim = holder->addComponent<Animation>();
  anim->clips.push_back(*model->clip("Walk"));
  anim->play("Walk");
  const size_t foot = vertexOf(*skins[2], 5);
  // Taken before the first frame, because the check at the end measures how far the foot has moved
  // from here.
  const Vec3 footAtRest = skins[2]->skinnedPosition(foot);
  Transform& leg = *holder->transform().find("Figure/Hips/Leg.L");
  // 15 frames of 1/60 s make 0.25 s, a quarter of the one-second clip.
  for (int i = 0; i < 15; ++i) world.engine().frame(1.0 / 60.0);
  EXPECT_NEAR(leg.localEulerAngles().x, 30.0f, 0.5f);
  EXPECT_GT(distance(skins[2]->skinnedPosition(foot), footAtRest), 0.3f);
}

// A one-triangle .gltf with its buffer beside it, which each case then damages.
struct Broken {
  const char* what;
  std::function<void(nlohmann::json&)> damage;
};

class DamagedModelTest : public ModelTest {
 protected:
  // Initialised from the base class's world, which is complete before this member is built.
  std::filesystem::path dir = world.dataDir() / "models";

  std::filesystem::path write(const std::string& name, const nlohmann::json& doc) {
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed to a reader.
    std::ofstream(dir / (name + ".gltf")) << doc.dump();
    return dir / (name + ".gltf");
  }

  // The buffer holds three positions of 3 floats, 36 bytes, and then three 16-bit indices, 6
  // bytes. That is 42 of the 44 bytes declared; the fourth index written by SetUp is padding.
  static nlohmann::json triangle() {
    return nlohmann::json::parse(R"({
      "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"name": "Tri", "mesh": 0}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                     "min": [0, 0, 0], "max": [1, 1, 0]},
                    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
      "buffers": [{"uri": "tri.bin", "byteLength": 44}]})");
  }

  void SetUp() override {
    std::filesystem::create_directories(dir);
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t indices[4] = {0, 1, 2, 0};
    std::ofstream bin(dir / "tri.bin", std::ios::binary);
    bin.write(reinterpret_cast<const char*>(positions), sizeof positions);
    bin.write(reinterpret_cast<const char*>(indices), sizeof indices);
    // This file exists and has the 44 bytes the document declares, so the case that points at it
    // cannot be refused merely for a missing or short buffer.
    std::ofstream(world.dataDir() / "secret.bin") << std::string(44, 'x');
  }
};

TEST_F(DamagedModelTest, ASoundTriangleLoadsAndEveryDamageIsRefusedWithItsReason) {
  std::string error;
  // The undamaged file has to load first; only then can the refusals below be put down to the
  // damage.
  auto sound = Model::read(write("sound", triangle()), error);
  ASSERT_TRUE(sound) << error;
  EXPECT_EQ(sound->meshes.at(0).at(0).mesh->indices.size(), 3u);
  expectNear(sound->meshes[0][0].mesh->positions[1], Vec3(-1, 0, 0));  // mirrored into the engine's axes

  // Each row breaks one thing. With a count of 2, for example, index 2 points past the last
  // vertex; with an offset of 40, 36 bytes of positions would end at 76 in a view of 36.
  const Broken cases[] = {
      {"not JSON at all", [](nlohmann::json& j) { j = "garbage"; }},
      {"a vertex the mesh does not have", [](nlohmann::json& j) { j["accessors"][0]["count"] = 2; }},
      {"an accessor past its buffer", [](nlohmann::json& j) { j["accessors"][0]["byteOffset"] = 40; }},
      {"a buffer shorter than it says", [](nlohmann::json& j) { j["buffers"][0]["byteLength"] = 400; }},
      {"a buffer outside the folder", [](nlohmann::json& j) { j["buffers"][0]["uri"] = "../secret.bin"; }},
      {"a node that is its own child", [](nlohmann::json& j) { j["nodes"][0]["children"] = {0}; }},
      {"a node with two parents",
       [](nlohmann::json& j) {
         // C hangs under both A and B while its mesh stays valid, so the shape of the tree is the
         // only thing wrong.
         j["nodes"] = nlohmann::json::parse(R"([{"name": "A", "children": [2]}, {"name": "B", "children": [2]},
                                                {"name": "C", "mesh": 0}])");
         j["scenes"][0]["nodes"] = {0, 1};
       }},
      {"a mesh that does not exist", [](nlohmann::json& j) { j["nodes"][0]["mesh"] = 7; }},
      {"positions that are not floats", [](nlohmann::json& j) { j["accessors"][0]["componentType"] = 5123; }},
      {"a skin naming no node", [](nlohmann::json& j) { j["skins"] = nlohmann::json::parse(R"([{"joints": [9]}])"); }},
  };
  for (const Broken& c : cases) {
    // A fresh document for each row, so damage does not add up from one to the next.
    nlohmann::json doc = triangle();
    c.damage(doc);
    // Cleared so that a message left by the row before cannot satisfy the check that this refusal
    // gives a reason.
    error.clear();
    EXPECT_FALSE(Model::read(write("broken", doc), error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }

  // A binary file cut short, and bytes that are no model.
  std::ifstream car(world.engine().contentDir() / "models" / "car.glb", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(car)), std::istreambuf_iterator<char>());
  // Had the car file not opened, the string would be empty and the cuts below would no longer test
  // a shortened model.
  ASSERT_GT(bytes.size(), 1000u);
  // Half the file keeps a valid start but loses data. 20 bytes are just the 12-byte GLB header and
  // the first 8-byte chunk header. The last string is not a model from its first byte.
  for (const std::string& cut : {bytes.substr(0, bytes.size() / 2), bytes.substr(0, 20), std::string(300, '\x7f')}) {
    std::ofstream(dir / "cut.glb", std::ios::binary) << cut;
    error.clear();
    EXPECT_FALSE(Model::read(dir / "cut.glb", error));
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(ModelTest, AModelThatDoesNotLoadIsAnErrorLineAndAttachesNothing) {
  LogCapture log;
  EXPECT_EQ(attachModel(*holder, "no_such_model"), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Error, "no_such_model"));
  // A failed load leaves no half-built child objects under the holder.
  EXPECT_EQ(holder->transform().childCount(), 0);
}

}  // namespace
