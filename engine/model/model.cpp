/*
 * Turns a .glb or .gltf file into a Model and places that Model in a scene as game objects.
 * Model::load goes through the resource cache's registered loader to Model::read, which lets
 * tinygltf parse the bytes, with file access and picture decoding routed back here through a
 * shared ReadContext. The parsed data is then converted in a fixed order, materials, nodes, skins,
 * meshes and animations, since later steps check their indices against earlier ones. Positions,
 * rotations and matrices are mirrored in X on the way. Failures return null or false with the
 * reason in an error string. instantiate builds the hierarchy first and the renderers second.
 */
#include "engine/model/model.hpp"

#include <fstream>
#include <functional>
#include <mutex>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/image/texture.hpp"

// Pictures are decoded by engine/image (which holds stb_image's one copy), never by tinygltf.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <glm/gtx/matrix_decompose.hpp>

namespace engine {
namespace {

namespace fs = std::filesystem;
// 67,108,864 bytes. The limit applies to the model file itself and, separately, to each file that
// it names; a file of exactly this size still passes.
constexpr uintmax_t kMaxFileBytes = 64u << 20;  // a low-poly model is well under a megabyte

// The file's right-handed axes to the engine's left-handed ones: X mirrored.
Vec3 mirror(const Vec3& v) { return {-v.x, v.y, v.z}; }
// Mirroring X flips the X part of the rotation axis and also reverses the sense of the turn.
// Together these leave x and w as they are and negate y and z, which gives the same rotation as
// the matrix version below.
Quat mirror(const Quat& q) { return Quat(q.w, q.x, -q.y, -q.z); }
// Negates the entries that mix X with another axis, so a translation of (2, 3, 4) becomes (-2, 3,
// 4) while a pure scale is unchanged. Because s times s is the identity, the product of two
// mirrored matrices equals the mirrored product, and bind matrices and node transforms still
// combine correctly.
Mat4 mirror(const Mat4& m) {
  const Mat4 s = glm::scale(Mat4(1.0f), Vec3(-1, 1, 1));
  return s * m * s;
}

// Everything a read needs while tinygltf calls back: the folder files may come from and the
// pictures decoded so far, by image index.
struct ReadContext {
  fs::path folder;
  // Filled by decodePicture while tinygltf parses, then read by readMaterial. An entry can be null
  // when an index was skipped.
  std::vector<std::shared_ptr<Texture>> pictures;
};

bool insideFolder(const fs::path& folder, const std::string& file) {
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  const fs::path target = fs::weakly_canonical(file, ec);
  if (ec) return false;
  // Compares whole path components, not characters: a plain prefix test would take
  // "/a/tree2/x.bin" to be inside "/a/tree", whereas here "tree2" and "tree" differ and the answer
  // is false.
  auto b = base.begin(), t = target.begin();
  for (; b != base.end(); ++b, ++t)
    if (t == target.end() || *b != *t) return false;
  return true;
}

bool fileExists(const std::string& file, void* user) {
  auto* c = static_cast<ReadContext*>(user);
  std::error_code ec;
  return insideFolder(c->folder, file) && fs::is_regular_file(file, ec);
}

// The path goes back unchanged, so "~" or environment variables in a file name are not expanded.
std::string expandPath(const std::string& path, void*) { return path; }

// Buffers and pictures a .gltf names come only from its own folder, and only of a sane size.
bool readWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
  auto* c = static_cast<ReadContext*>(user);
  std::error_code ec;
  if (!insideFolder(c->folder, file)) {
    if (err) *err += "\"" + file + "\" is outside the model's folder\n";
    return false;
  }
  const uintmax_t size = fs::file_size(file, ec);
  if (ec || size > kMaxFileBytes) {
    if (err) *err += "cannot read \"" + file + "\"\n";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  out->resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size));
  // A file that cannot be opened, or that yields fewer bytes than its reported size, leaves the
  // stream failed and so counts as an error.
  return static_cast<bool>(in);
}

// tinygltf's callback table has a slot for writing; this one refuses every request.
bool writeWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are never written\n";
  return false;
}

// Called by tinygltf for a picture in the model. The decoded texture goes into the ReadContext,
// and only the dimensions and format are reported back, so image->image is not filled and the
// pixels must be taken from context pictures.
bool decodePicture(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                   const unsigned char* bytes, int size, void* user) {
  auto* c = static_cast<ReadContext*>(user);
  std::string why;
  auto t = Texture::decode(std::span<const uint8_t>(bytes, static_cast<size_t>(std::max(size, 0))), &why);
  if (!t) {
    if (err) *err += "picture " + std::to_string(index) + ": " + why + "\n";
    return false;
  }
  if (index >= 0) {
    // Grows the list to reach this index: index 3 on an empty list makes four entries, the first
    // three null until their own pictures arrive.
    if (c->pictures.size() <= static_cast<size_t>(index)) c->pictures.resize(static_cast<size_t>(index) + 1);
    c->pictures[static_cast<size_t>(index)] = t;
  }
  image->width = t->width();
  image->height = t->height();
  image->component = 4;
  image->bits = 8;
  return true;
}

// A typed view of an accessor's elements, every one checked to lie inside its buffer view.
class Accessor {
 public:
  // Checks the chain from accessor to buffer view to buffer one link at a time, and stops at the
  // first problem with error set and ok_ still false. The object keeps pointers into m, so m must
  // outlive it. Callers test ok() before using anything but count(), because the other accessors
  // may follow a null pointer.
  Accessor(const tinygltf::Model& m, int index, std::string& error) {
    if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) {
      error = "accessor " + std::to_string(index) + " does not exist";
      return;
    }
    a_ = &m.accessors[static_cast<size_t>(index)];
    if (a_->sparse.isSparse) {
      error = "sparse accessors are not supported";
      return;
    }
    components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a_->type));
    const int componentBytes = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a_->componentType));
    if (components_ <= 0 || componentBytes <= 0) {
      error = "accessor " + std::to_string(index) + " has an unknown type";
      return;
    }
    if (a_->bufferView < 0 || static_cast<size_t>(a_->bufferView) >= m.bufferViews.size()) {
      error = "accessor " + std::to_string(index) + " has no buffer view";
      return;
    }
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a_->bufferView)];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size()) {
      error = "buffer view " + std::to_string(a_->bufferView) + " has no buffer";
      return;
    }
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    componentBytes_ = static_cast<size_t>(componentBytes);
    const size_t element = componentBytes_ * static_cast<size_t>(components_);
    // A stride of zero means tightly packed elements, so the step is the element's own size, such
    // as 12 bytes for three floats.
    stride_ = v.byteStride ? v.byteStride : element;
    const size_t viewEnd = v.byteOffset + v.byteLength;
    const size_t start = v.byteOffset + a_->byteOffset;
    // The last element needs only its own bytes, not a full stride. Three 12-byte positions with a
    // stride of 16 need 16 * 2 + 12 = 44 bytes from the start, so a view of 44 is enough. An
    // accessor with no elements skips this part of the test.
    if (viewEnd > data.size() || stride_ < element ||
        (a_->count > 0 && start + stride_ * (a_->count - 1) + element > viewEnd)) {
      error = "accessor " + std::to_string(index) + " reaches past its buffer";
      return;
    }
    base_ = data.data() + start;
    ok_ = true;
  }
  bool ok() const { return ok_; }
  size_t count() const { return ok_ ? a_->count : 0; }
  int components() const { return components_; }
  int type() const { return a_->type; }
  bool floating() const { return a_->componentType == TINYGLTF_COMPONENT_TYPE_FLOAT; }

  // Component c of element i; integers as they are, or scaled to 0..1 (-1..1) when normalised.
  double at(size_t i, int c) const {
    // Neither i nor c is checked here: i must be below count() and c below components(). The
    // values are copied out with memcpy because their address need not be aligned for the type.
    const unsigned char* p = base_ + i * stride_ + static_cast<size_t>(c) * componentBytes_;
    // A double holds every 32-bit unsigned integer exactly, which a float would not, so large
    // vertex indices survive the trip.
    double v = 0;
    double range = 1;
    switch (a_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: { float f; std::memcpy(&f, p, 4); return f; }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *p; range = 255; break;
      case TINYGLTF_COMPONENT_TYPE_BYTE: v = static_cast<int8_t>(*p); range = 127; break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t s; std::memcpy(&s, p, 2); v = s; range = 65535; break; }
      case TINYGLTF_COMPONENT_TYPE_SHORT: { int16_t s; std::memcpy(&s, p, 2); v = s; range = 32767; break; }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t u; std::memcpy(&u, p, 4); v = u; range = 4294967295.0; break; }
      default: return 0;
    }
    // Signed types have one more negative value than positive: a byte of -128 gives -128 / 127,
    // about -1.008, and is raised to -1.
    return a_->normalized ? std::max(v / range, -1.0) : v;
  }
  // These read a fixed number of components whatever the accessor's type is, so the type must have
  // been compared beforehand, as attribute() and the direct users do.
  Vec2 vec2(size_t i) const { return {float(at(i, 0)), float(at(i, 1))}; }
  Vec3 vec3(size_t i) const { return {float(at(i, 0)), float(at(i, 1)), float(at(i, 2))}; }
  Vec4 vec4(size_t i) const { return {float(at(i, 0)), float(at(i, 1)), float(at(i, 2)), float(at(i, 3))}; }

 private:
  const tinygltf::Accessor* a_ = nullptr;
  const unsigned char* base_ = nullptr;
  size_t stride_ = 0, componentBytes_ = 0;
  int components_ = 0;
  bool ok_ = false;
};

// Reads one attribute of a primitive if it is there and of the given type. False with error set
// when it is there but unusable.
bool attribute(const tinygltf::Model& m, const tinygltf::Primitive& p, const char* name, int type, size_t vertices,
               std::function<void(const Accessor&)> use, std::string& error) {
  auto it = p.attributes.find(name);
  // A missing attribute is a success: use is not called and the caller's array stays empty, which
  // is how readPrimitive later recognises a mesh without normals.
  if (it == p.attributes.end()) return true;
  Accessor a(m, it->second, error);
  if (!a.ok()) return false;
  // The type must match before use runs, since the callbacks read a fixed number of components. A
  // vertices value of 0 turns the count comparison off.
  if (a.type() != type || (vertices && a.count() != vertices)) {
    error = std::string("attribute ") + name + " has the wrong type or count";
    return false;
  }
  use(a);
  return true;
}

// Normals of the flat faces, for meshes that come without any.
void faceNormals(Mesh& mesh) {
  mesh.normals.assign(mesh.positions.size(), Vec3(0));
  // The cross product is as long as twice the triangle's area, so at a shared vertex larger faces
  // weigh more and the result is smoothed across them. Corners (0,0,0), (0,0,1), (1,0,0) give
  // (0,1,0). Indices are used unchecked, so they must already be validated.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3& a = mesh.positions[mesh.indices[i]];
    const Vec3 n = glm::cross(mesh.positions[mesh.indices[i + 1]] - a, mesh.positions[mesh.indices[i + 2]] - a);
    for (int k = 0; k < 3; ++k) mesh.normals[mesh.indices[i + k]] += n;
  }
  // A vertex that no triangle uses, or whose face normals cancel to exactly zero, gets straight up
  // in place of a zero normal.
  for (Vec3& n : mesh.normals) n = sqrMagnitude(n) > 0 ? normalized(n) : Vec3(0, 1, 0);
}

// Builds one engine mesh from one primitive, or returns null with error set. Positions come first
// because their count is what the other attributes are measured against.
std::shared_ptr<Mesh> readPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p, const std::string& name,
                                    std::string& error) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  auto position = p.attributes.find("POSITION");
  if (position == p.attributes.end()) {
    error = "mesh \"" + name + "\" has no positions";
    return nullptr;
  }
  size_t vertices = 0;
  {
    Accessor a(m, position->second, error);
    if (!a.ok()) return nullptr;
    if (a.type() != TINYGLTF_TYPE_VEC3 || !a.floating()) {
      error = "mesh \"" + name + "\": positions are not three floats";
      return nullptr;
    }
    vertices = a.count();
    for (size_t i = 0; i < vertices; ++i) mesh->positions.push_back(mirror(a.vec3(i)));
  }
  // The chain stops at the first attribute that is present but unusable, leaving its reason in
  // error for the mesh name to be put in front. The callbacks run inside each call, so capturing
  // locals by reference is fine.
  const bool ok =
      attribute(m, p, "NORMAL", TINYGLTF_TYPE_VEC3, vertices, [&](const Accessor& a) {
        for (size_t i = 0; i < vertices; ++i) mesh->normals.push_back(normalized(mirror(a.vec3(i))));
      }, error) &&
      attribute(m, p, "TEXCOORD_0", TINYGLTF_TYPE_VEC2, vertices, [&](const Accessor& a) {
        for (size_t i = 0; i < vertices; ++i) mesh->uvs.push_back(a.vec2(i));
      }, error) &&
      attribute(m, p, "JOINTS_0", TINYGLTF_TYPE_VEC4, vertices, [&](const Accessor& a) {
        for (size_t i = 0; i < vertices; ++i) {
          std::array<uint16_t, 4> j{};
          // The clamp comes before the cast because converting an out-of-range double to uint16_t
          // is undefined. Whether the bone exists is checked later, in readMeshes, where the skins
          // are known.
          for (int k = 0; k < 4; ++k) j[k] = static_cast<uint16_t>(std::clamp(a.at(i, k), 0.0, 65535.0));
          mesh->joints.push_back(j);
        }
      }, error) &&
      attribute(m, p, "WEIGHTS_0", TINYGLTF_TYPE_VEC4, vertices, [&](const Accessor& a) {
        for (size_t i = 0; i < vertices; ++i) {
          // Negative weights become 0 and the rest are scaled to add up to 1: (2, 1, 1, 0) turns
          // into (0.5, 0.25, 0.25, 0). If nothing is left, the vertex follows its first bone
          // entirely.
          Vec4 w = glm::max(a.vec4(i), Vec4(0));
          const float sum = w.x + w.y + w.z + w.w;
          mesh->weights.push_back(sum > 0 ? w / sum : Vec4(1, 0, 0, 0));
        }
      }, error);
  if (!ok) {
    error = "mesh \"" + name + "\": " + error;
    return nullptr;
  }
  // Joints and weights are parallel arrays, one entry per vertex, so a primitive must bring both
  // or neither.
  if (mesh->joints.size() != mesh->weights.size()) {
    error = "mesh \"" + name + "\": bones without weights";
    return nullptr;
  }
  if (p.indices >= 0) {
    Accessor a(m, p.indices, error);
    if (!a.ok()) return nullptr;
    if (a.components() != 1 || a.floating()) {
      error = "mesh \"" + name + "\": indices are not integers";
      return nullptr;
    }
    for (size_t i = 0; i < a.count(); ++i) mesh->indices.push_back(static_cast<uint32_t>(a.at(i, 0)));
  } else {
    // Without an index list the vertices are taken in order, each three in a row forming a
    // triangle.
    for (size_t i = 0; i < vertices; ++i) mesh->indices.push_back(static_cast<uint32_t>(i));
  }
  // Drops an incomplete last triangle: 7 indices become 6. The dropped ones are not range-checked
  // below.
  mesh->indices.resize(mesh->indices.size() / 3 * 3);
  for (uint32_t i : mesh->indices)
    if (i >= vertices) {
      error = "mesh \"" + name + "\": a triangle names a vertex it does not have";
      return nullptr;
    }
  // Mirrored, the file's counter-clockwise fronts would face inward: each triangle's corners are
  // swapped so they wind as the engine's primitives do.
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
  // Has to follow both the range check and the corner swap: faceNormals indexes positions
  // directly, and its cross product depends on the winding, so running it before the swap would
  // turn the normals inward.
  if (mesh->normals.empty()) faceNormals(*mesh);
  mesh->computeBounds();
  return mesh;
}

// Relies on the pictures already being in the context, so it runs after parsing. What the file
// leaves out keeps the default of ModelMaterial.
ModelMaterial readMaterial(const tinygltf::Model& m, const tinygltf::Material& mat, const ReadContext& c) {
  ModelMaterial out;
  out.name = mat.name;
  const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
  if (f.size() == 4) out.baseColor = Color(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
  // The path is material to texture to image index to decoded picture. If a step is absent or out
  // of range, the material simply has no texture from here and loading continues.
  const int t = mat.pbrMetallicRoughness.baseColorTexture.index;
  if (t >= 0 && static_cast<size_t>(t) < m.textures.size()) {
    const int image = m.textures[static_cast<size_t>(t)].source;
    if (image >= 0 && static_cast<size_t>(image) < c.pictures.size()) out.texture = c.pictures[static_cast<size_t>(image)];
  }
  // The strength multiplies the emissive factor and is not capped: a factor of (1, 0.5, 0) with
  // strength 4 gives (4, 2, 0). Without the extension it stays 1.
  float strength = 1;
  if (auto e = mat.extensions.find("KHR_materials_emissive_strength"); e != mat.extensions.end() &&
                                                                         e->second.Has("emissiveStrength"))
    strength = static_cast<float>(e->second.Get("emissiveStrength").GetNumberAsDouble());
  if (mat.emissiveFactor.size() == 3)
    out.emission = Color(float(mat.emissiveFactor[0]) * strength, float(mat.emissiveFactor[1]) * strength,
                         float(mat.emissiveFactor[2]) * strength, 1);
  out.doubleSided = mat.doubleSided;
  // Only the exact mode "BLEND" counts; a "MASK" material is treated like an opaque one, and
  // instantiate then forces its alpha to 1.
  out.blended = mat.alphaMode == "BLEND";
  // The extension's presence alone is the signal; its contents are not read.
  out.unlit = mat.extensions.count("KHR_materials_unlit") != 0;
  // Our own mark for the glowing marker look (extras {"surface": "marker"}).
  out.marker = mat.extras.IsObject() && mat.extras.Has("surface") && mat.extras.Get("surface").IsString() &&
               mat.extras.Get("surface").Get<std::string>() == "marker";
  return out;
}

// Each node has at most one parent, the scene's roots none; the tree is then free of cycles.
bool readNodes(const tinygltf::Model& m, Model& model, std::string& error) {
  // Sized in full before the loop because a node writes the parent of its children, which may come
  // later in the list, and because the reference out must not be invalidated by growth.
  model.nodes.resize(m.nodes.size());
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const tinygltf::Node& n = m.nodes[i];
    ModelNode& out = model.nodes[i];
    out.name = n.name.empty() ? "Node" + std::to_string(i) : n.name;
    out.mesh = n.mesh;
    out.skin = n.skin;
    if ((n.mesh >= 0 && static_cast<size_t>(n.mesh) >= m.meshes.size()) ||
        (n.skin >= 0 && static_cast<size_t>(n.skin) >= m.skins.size())) {
      error = "node \"" + out.name + "\" names a mesh or skin that does not exist";
      return false;
    }
    // A node gives either a whole matrix or separate translation, rotation and scale. The 16
    // numbers are column by column, as glm stores them: k = 13 lands in local[3][1], the Y of the
    // translation. Mirroring happens before the split, so the parts come out in engine axes.
    if (n.matrix.size() == 16) {
      Mat4 local;
      for (int k = 0; k < 16; ++k) local[k / 4][k % 4] = static_cast<float>(n.matrix[static_cast<size_t>(k)]);
      local = mirror(local);
      Vec3 skew;
      Vec4 perspective;
      glm::decompose(local, out.scale, out.rotation, out.position, skew, perspective);
    } else {
      if (n.translation.size() == 3)
        out.position = mirror(Vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2])));
      // glTF stores quaternions as x, y, z, w, while this constructor takes w first, hence index 3
      // in front.
      if (n.rotation.size() == 4)
        out.rotation = glm::normalize(mirror(Quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]),
                                                  float(n.rotation[2]))));
      // Scale needs no mirroring, since stretching along an axis is the same in both directions of
      // it.
      if (n.scale.size() == 3) out.scale = Vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2]));
    }
    // The first node to list a child becomes its parent. If nodes 0 and 2 both list 5, node 2
    // finds the parent already set and the read fails; so does a node listing the same child twice
    // or itself.
    for (int child : n.children) {
      if (child < 0 || static_cast<size_t>(child) >= m.nodes.size() || child == static_cast<int>(i) ||
          model.nodes[static_cast<size_t>(child)].parent >= 0) {
        error = "node \"" + out.name + "\" has a child that is missing or already has a parent";
        return false;
      }
      model.nodes[static_cast<size_t>(child)].parent = static_cast<int>(i);
      out.children.push_back(child);
    }
  }
  // With no default scene the first one is used; if the chosen scene does not exist, all nodes
  // without a parent serve as roots.
  const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
  if (static_cast<size_t>(scene) < m.scenes.size()) {
    model.roots = m.scenes[static_cast<size_t>(scene)].nodes;
  } else {
    for (size_t i = 0; i < model.nodes.size(); ++i)
      if (model.nodes[i].parent < 0) model.roots.push_back(static_cast<int>(i));
  }
  // Must come after the loop above has set every parent. A root has no parent and other nodes have
  // at most one, so walking down from a root cannot come back to a node, which is what lets the
  // recursion in instantiate end.
  for (int r : model.roots)
    if (r < 0 || static_cast<size_t>(r) >= model.nodes.size() || model.nodes[static_cast<size_t>(r)].parent >= 0) {
      error = "the scene names a root node that is missing or has a parent";
      return false;
    }
  // A child listed under two parents is refused above; what is left is a forest, unless some
  // nodes form a loop that no root reaches, and those are never built.
  return true;
}

bool readSkins(const tinygltf::Model& m, Model& model, std::string& error) {
  for (const tinygltf::Skin& s : m.skins) {
    ModelSkin skin;
    if (s.joints.size() > Model::kMaxBones) {
      error = "skin \"" + s.name + "\" has more than " + std::to_string(Model::kMaxBones) + " bones";
      return false;
    }
    for (int j : s.joints) {
      if (j < 0 || static_cast<size_t>(j) >= m.nodes.size()) {
        error = "skin \"" + s.name + "\" names a bone that does not exist";
        return false;
      }
      skin.joints.push_back(j);
    }
    // Identity matrices stand in when the file has none, so this list and joints have equal length
    // in every case.
    skin.inverseBindMatrices.assign(skin.joints.size(), Mat4(1.0f));
    if (s.inverseBindMatrices >= 0) {
      Accessor a(m, s.inverseBindMatrices, error);
      if (!a.ok()) return false;
      // More matrices than bones are accepted and the extra ones ignored; fewer are an error.
      if (a.type() != TINYGLTF_TYPE_MAT4 || !a.floating() || a.count() < skin.joints.size()) {
        error = "skin \"" + s.name + "\": its bind matrices do not match its bones";
        return false;
      }
      for (size_t i = 0; i < skin.joints.size(); ++i) {
        Mat4 b;
        for (int k = 0; k < 16; ++k) b[k / 4][k % 4] = static_cast<float>(a.at(i, k));
        skin.inverseBindMatrices[i] = mirror(b);
      }
    }
    model.skins.push_back(std::move(skin));
  }
  return true;
}

// Needs materials, nodes and skins to be filled in already, as it checks indices against all
// three. Entries are added in file order, one per mesh even if it ends up with no parts, because
// ModelNode::mesh is used as an index into this list.
bool readMeshes(const tinygltf::Model& m, Model& model, std::string& error) {
  for (const tinygltf::Mesh& mesh : m.meshes) {
    std::vector<ModelPart> parts;
    for (size_t i = 0; i < mesh.primitives.size(); ++i) {
      const tinygltf::Primitive& p = mesh.primitives[i];
      if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
        logWarning("Model \"", model.name, "\": mesh \"", mesh.name, "\" has a part that is not triangles; skipped");
        continue;
      }
      auto data = readPrimitive(m, p, mesh.name.empty() ? model.name : mesh.name, error);
      if (!data) return false;
      // A negative index means no material and passes; instantiate then leaves the renderer's own
      // defaults.
      if (p.material >= static_cast<int>(model.materials.size())) {
        error = "mesh \"" + mesh.name + "\" names a material that does not exist";
        return false;
      }
      parts.push_back({std::move(data), p.material});
    }
    model.meshes.push_back(std::move(parts));
  }
  // A skinned mesh's bone numbers must name bones of every skin it is drawn with.
  for (const ModelNode& n : model.nodes) {
    // The check goes by node because a mesh does not know its skin, and two nodes may draw it with
    // different ones. With 20 bones the highest valid number is 19. All four numbers of a vertex
    // are tested, even those with zero weight.
    if (n.mesh < 0) continue;
    for (const ModelPart& part : model.meshes[static_cast<size_t>(n.mesh)])
      for (const auto& j : part.mesh->joints)
        for (uint16_t b : j)
          if (n.skin >= 0 && b >= model.skins[static_cast<size_t>(n.skin)].joints.size()) {
            error = "mesh of node \"" + n.name + "\" names a bone its skin does not have";
            return false;
          }
  }
  return true;
}

template <class T>
void keys(std::vector<Keyframe<T>>& out, const Accessor& times, const Accessor& values, bool cubic,
          std::function<T(size_t)> value) {
  for (size_t i = 0; i < times.count(); ++i) {
    Keyframe<T> k;
    k.time = static_cast<float>(times.at(i, 0));
    // Cubic keys store three values each, in the order in-tangent, value, out-tangent: key 2 reads
    // elements 6, 7 and 8. The caller has already compared the counts.
    if (cubic) {
      k.inTangent = value(i * 3);
      k.value = value(i * 3 + 1);
      k.outTangent = value(i * 3 + 2);
    } else {
      k.value = value(i);
      // Multiplying by zero gives a zero tangent for both vectors and quaternions, so the template
      // needs no special case.
      k.inTangent = k.outTangent = k.value * 0.0f;
    }
    out.push_back(k);
  }
  (void)values;
}

bool readAnimations(const tinygltf::Model& m, Model& model, std::string& error) {
  for (size_t ai = 0; ai < m.animations.size(); ++ai) {
    const tinygltf::Animation& anim = m.animations[ai];
    // The length begins at 0 and is raised as channels are read.
    auto clip = makeClip(anim.name.empty() ? "Animation" + std::to_string(ai) : anim.name, 0.0f, true);
    for (const tinygltf::AnimationChannel& ch : anim.channels) {
      if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= model.nodes.size() || ch.sampler < 0 ||
          static_cast<size_t>(ch.sampler) >= anim.samplers.size()) {
        error = "animation \"" + clip->name + "\" has a channel without its node or sampler";
        return false;
      }
      // Morph target weights are passed over without failing the load; the clip keeps its other
      // channels.
      if (ch.target_path == "weights") continue;
      const tinygltf::AnimationSampler& s = anim.samplers[static_cast<size_t>(ch.sampler)];
      Accessor times(m, s.input, error);
      if (!times.ok()) return false;
      Accessor values(m, s.output, error);
      if (!values.ok()) return false;
      const bool cubic = s.interpolation == "CUBICSPLINE";
      const size_t per = cubic ? 3 : 1;
      const int want = ch.target_path == "rotation" ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3;
      // Four cubic keys need 12 values, four linear or stepped ones need 4. This keeps the reads
      // in keys() within the values accessor.
      if (times.components() != 1 || values.type() != want || values.count() != times.count() * per) {
        error = "animation \"" + clip->name + "\": keys and times do not match";
        return false;
      }
      // Tracks are named by the node's path, not its index, which is why readNodes must have set
      // names and parents first.
      BoneTrack& track = clip->track(model.nodePath(ch.target_node));
      track.interpolation = s.interpolation == "STEP" ? Interpolation::Step
                            : cubic                   ? Interpolation::CubicSpline
                                                      : Interpolation::Linear;
      if (ch.target_path == "translation") {
        keys<Vec3>(track.position, times, values, cubic, [&](size_t i) { return mirror(values.vec3(i)); });
      } else if (ch.target_path == "rotation") {
        keys<Quat>(track.rotation, times, values, cubic, [&](size_t i) {
          const Vec4 q = values.vec4(i);
          return mirror(Quat(q.w, q.x, q.y, q.z));
        });
        // Linear and stepped rotations are brought to unit length here; cubic ones keep the file's
        // values along with their tangents.
        if (!cubic)
          for (auto& k : track.rotation) k.value = glm::normalize(k.value);
      } else if (ch.target_path == "scale") {
        keys<Vec3>(track.scale, times, values, cubic, [&](size_t i) { return values.vec3(i); });
      }
      // Takes the last key's time, and the longest channel wins: channels ending at 1.2 and 0.8
      // seconds give a length of 1.2.
      if (times.count() > 0) clip->length = std::max(clip->length, static_cast<float>(times.at(times.count() - 1, 0)));
    }
    // A clip with no keys, or a single key at time 0, gets one thirtieth of a second so that its
    // length is never zero.
    if (clip->length <= 0) clip->length = 1.0f / 30.0f;
    model.clips.push_back(clip);
  }
  return true;
}

void registerLoader() {
  // Model::load calls this every time, possibly from several threads; the flag lets the
  // registration happen once, and other callers wait until it is done.
  static std::once_flag once;
  std::call_once(once, [] {
    Resources::registerLoader<Model>([](const std::string& name) -> std::shared_ptr<Model> {
      const fs::path file = Resources::locate("models/" + name, {".glb", ".gltf"});
      if (file.empty()) {
        logError("Model \"", name, "\": no content/models/", name, ".glb or .gltf");
        return nullptr;
      }
      std::string error;
      auto model = Model::read(file, error);
      if (!model) logError("Model \"", name, "\" (", file.string(), "): ", error);
      else model->name = name;
      return model;
    });
  });
}

}  // namespace

std::shared_ptr<Model> Model::read(const fs::path& file, std::string& error) {
  ReadContext context;
  // A bare file name has an empty parent path, so the current folder is used instead. This folder
  // is both where tinygltf looks for named files and the boundary that insideFolder tests.
  context.folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    error = "cannot read the file";
    return nullptr;
  }
  // Tested before the buffer is allocated; it also keeps the size well within the unsigned length
  // that tinygltf takes.
  if (size > kMaxFileBytes) {
    error = "the file is larger than a model may be";
    return nullptr;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (!in) {
    error = "cannot read the file";
    return nullptr;
  }

  tinygltf::TinyGLTF gltf;
  // tinygltf gets a raw pointer to context, which therefore has to outlive the parse. The image
  // loader shares it, so the pictures are there when materials are read.
  gltf.SetFsCallbacks({&fileExists, &expandPath, &readWholeFile, &writeWholeFile, &context});
  gltf.SetImageLoader(&decodePicture, &context);
  tinygltf::Model m;
  std::string err, warn;
  // The format is decided by the four magic bytes at the start, not by the file's extension.
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  const bool loaded =
      binary ? gltf.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()),
                                         context.folder.string())
             : gltf.LoadASCIIFromString(&m, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<unsigned>(bytes.size()), context.folder.string());
  if (!loaded) {
    error = err.empty() ? "not a glTF file" : err;
    while (!error.empty() && error.back() == '\n') error.pop_back();
    return nullptr;
  }

  auto model = std::make_shared<Model>();
  model->name = file.stem().string();
  for (const tinygltf::Material& mat : m.materials) model->materials.push_back(readMaterial(m, mat, context));
  // The order matters: skins are checked against nodes in the file, meshes against the converted
  // nodes, skins and materials, and animations need finished node paths. Evaluation stops at the
  // first failure, whose reason is already in error.
  if (!readNodes(m, *model, error) || !readSkins(m, *model, error) || !readMeshes(m, *model, error) ||
      !readAnimations(m, *model, error))
    return nullptr;
  return model;
}

std::shared_ptr<const Model> Model::load(const std::string& name) {
  // Must come before the Resources call, which depends on the loader for this type being
  // registered.
  registerLoader();
  return Resources::load<Model>(name);
}

// Walks from the node up to its root, putting each name in front, as in "Body/Arm/Hand". An index
// out of range gives an empty string.
std::string Model::nodePath(int node) const {
  std::string path;
  for (int n = node; n >= 0 && static_cast<size_t>(n) < nodes.size(); n = nodes[static_cast<size_t>(n)].parent)
    path = path.empty() ? nodes[static_cast<size_t>(n)].name : nodes[static_cast<size_t>(n)].name + "/" + path;
  return path;
}

// Names need not be unique; the first match in node order wins, and -1 means none.
int Model::findNode(const std::string& nodeName) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == nodeName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimationClip> Model::clip(const std::string& clipName) const {
  for (const auto& c : clips)
    if (c->name == clipName) return c;
  return nullptr;
}

// The result is parallel to nodes, so a node index can be used on it directly. Nodes that no root
// reaches keep a null entry.
std::vector<GameObject*> Model::instantiate(GameObject& parent) const {
  std::vector<GameObject*> objects(nodes.size(), nullptr);
  std::function<void(int, Transform*)> build = [&](int index, Transform* under) {
    const ModelNode& n = nodes[static_cast<size_t>(index)];
    GameObject* g = parent.scene().createObject(n.name);
    g->transform().setParent(under, false);
    g->transform().setLocalPosition(n.position);
    g->transform().setLocalRotation(n.rotation);
    g->transform().setLocalScale(n.scale);
    objects[static_cast<size_t>(index)] = g;
    for (int child : n.children) build(child, &g->transform());
  };
  for (int r : roots) build(r, &parent.transform());

  // Runs as a second pass because a skin may name bones anywhere in the hierarchy: a mesh on node
  // 0 can use node 5, whose object must exist by then. A mesh with several parts adds one renderer
  // per part to the same object.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const ModelNode& n = nodes[i];
    if (n.mesh < 0 || !objects[i]) continue;
    for (const ModelPart& part : meshes[static_cast<size_t>(n.mesh)]) {
      MeshRenderer* r = nullptr;
      // Both conditions are needed: bone data without a skin on the node has no bones to follow,
      // so it is drawn as an ordinary mesh.
      if (part.mesh->skinned() && n.skin >= 0) {
        auto* s = objects[i]->addComponent<SkinnedMeshRenderer>();
        const ModelSkin& skin = skins[static_cast<size_t>(n.skin)];
        for (int j : skin.joints) s->bones.push_back(objects[static_cast<size_t>(j)]);
        s->inverseBindMatrices = skin.inverseBindMatrices;
        r = s;
      } else {
        r = objects[i]->addComponent<MeshRenderer>();
      }
      r->mesh = part.mesh;
      if (part.material >= 0) {
        const ModelMaterial& mat = materials[static_cast<size_t>(part.material)];
        r->color = mat.baseColor;
        // The file's alpha counts only for blended materials; an opaque one with alpha 0.3 is set
        // to 1.
        if (!mat.blended) r->color.a = 1;
        r->texture = mat.texture;
        r->emission = mat.emission;
        r->doubleSided = mat.doubleSided;
        if (mat.unlit) r->surface = Surface::Unlit;
        // Comes after the unlit test so that a material with both marks ends up as a marker.
        if (mat.marker) {
          r->surface = Surface::Marker;
          r->castShadows = false;
        }
      }
    }
  }
  return objects;
}

// Builds all roots under object but returns only the first. Null means that the model failed to
// load or has no roots.
GameObject* attachModel(GameObject& object, const std::string& modelName) {
  auto model = Model::load(modelName);
  if (!model) return nullptr;
  const std::vector<GameObject*> objects = model->instantiate(object);
  return model->roots.empty() ? nullptr : objects[static_cast<size_t>(model->roots.front())];
}

}  // namespace engine
