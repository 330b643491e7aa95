#pragma once
// Models: glTF 2.0 files (.gltf with its buffers beside it, or .glb) read with tinygltf into plain
// data: the node tree, meshes with their materials, skins and animations. Put under an object,
// the nodes become child objects named as in the file (so bones are transforms an animator moves
// by their name paths) and the meshes become renderers on them.
//
// The file's axes (right-handed, +Y up, the front facing +Z) become the engine's (left-handed,
// +Y up, +Z forward) by mirroring X: a model made facing +Z still faces +Z with its right side
// at +X, and every pose, bind matrix and key is mirrored with it.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/clip.hpp"
#include "engine/graphics/mesh.hpp"

namespace engine {

class Texture;

struct ModelMaterial {
  std::string name;
  Color baseColor = Color::white();
  std::shared_ptr<const Texture> texture;  // the base colour's picture, if any
  Color emission{0, 0, 0, 1};             // times the emissive strength, when the file gives one
  bool doubleSided = false;
  bool blended = false;  // drawn see-through (alpha mode BLEND)
  bool unlit = false;    // KHR_materials_unlit
  bool marker = false;   // extras {"surface": "marker"}: drawn with the marker look
};

// One drawable piece of a node's mesh: triangles of one material.
struct ModelPart {
  std::shared_ptr<const Mesh> mesh;
  int material = -1;  // into materials, or -1 for plain white
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  int mesh = -1;  // into meshes
  int skin = -1;  // into skins
};

struct ModelSkin {
  std::vector<int> joints;  // node indices, in the order the mesh's joint numbers name them
  std::vector<Mat4> inverseBindMatrices;
};

class Model {
 public:
  // The most bones one skin may have (the renderer poses skins on the GPU).
  static constexpr size_t kMaxBones = 64;

  std::string name;
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // the nodes of the file's scene
  std::vector<std::vector<ModelPart>> meshes;
  std::vector<ModelMaterial> materials;
  std::vector<ModelSkin> skins;
  // The file's animations as clips whose track paths run from the object the model is put under.
  std::vector<std::shared_ptr<AnimationClip>> clips;

  // Reads a .gltf (its buffers and pictures only from its own folder) or a .glb. Null, with the
  // reason in error, for a damaged or unsupported file.
  static std::shared_ptr<Model> read(const std::filesystem::path& file, std::string& error);
  // "content/models/<name>.glb" or ".gltf" through the resources cache; null with an error line.
  static std::shared_ptr<const Model> load(const std::string& name);

  // Names of the nodes from a root down to this one, "Body/Arm.R".
  std::string nodePath(int node) const;
  int findNode(const std::string& name) const;
  std::shared_ptr<const AnimationClip> clip(const std::string& name) const;

  // Builds the node tree under parent (the file's roots become its children) with a renderer per
  // mesh part, skinned to the node objects of its bones. Returns the object of each node.
  std::vector<GameObject*> instantiate(GameObject& parent) const;
};

// Puts the named model under the object (see Model::instantiate) and returns its first root
// object, or null with an error line when the model does not load. Primitives on the object and
// its other children stay as they are.
GameObject* attachModel(GameObject& object, const std::string& modelName);

}  // namespace engine
