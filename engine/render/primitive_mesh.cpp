#include "engine/render/primitive_mesh.hpp"

namespace engine {
namespace {

struct Builder {
  PrimitiveMesh mesh;
  uint32_t add(const Vec3& p, const Vec3& n, float side = 0) {
    mesh.vertices.push_back({p, n, side});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
  }
  // Orders the corners so the face's cross product points along its normals (outward). The
  // capsule's straight part only has an area once its caps move apart, so faces are judged there.
  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& va = mesh.vertices[a];
    const auto& vb = mesh.vertices[b];
    const auto& vc = mesh.vertices[c];
    auto at = [](const MeshVertex& v) { return v.position + Vec3(0, v.capSide * 0.5f, 0); };
    const Vec3 face = glm::cross(at(vb) - at(va), at(vc) - at(va));
    if (sqrMagnitude(face) < 1e-12f) return;  // poles collapse some quads into lines
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
};

Vec3 spherePoint(float latitude, float longitude) {
  return Vec3(std::cos(latitude) * std::sin(longitude), std::sin(latitude),
              std::cos(latitude) * std::cos(longitude));
}

// Rings of latitude from the south pole to the north; the capsule doubles its equator so the
// two caps can move apart.
void roundBody(Builder& b, bool capsule, int slices) {
  const int stacks = slices / 2;  // even, so the capsule can split at the equator
  struct Ring {
    float latitude;
    float side;
  };
  std::vector<Ring> rings;
  for (int i = 0; i <= stacks; ++i) {
    const float lat = -kPi / 2 + kPi * static_cast<float>(i) / stacks;
    if (capsule && i == stacks / 2) {
      rings.push_back({0, -1});
      rings.push_back({0, 1});
    } else {
      rings.push_back({lat, capsule ? (i < stacks / 2 ? -1.0f : 1.0f) : 0.0f});
    }
  }
  std::vector<uint32_t> first;
  for (const Ring& r : rings) {
    first.push_back(static_cast<uint32_t>(b.mesh.vertices.size()));
    for (int s = 0; s <= slices; ++s) {
      const Vec3 n = spherePoint(r.latitude, 2 * kPi * static_cast<float>(s) / slices);
      b.add(n * 0.5f, n, r.side);
    }
  }
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < slices; ++s) {
      const uint32_t a = first[r] + s, c = first[r + 1] + s;
      b.quad(a, a + 1, c + 1, c);
    }
}

void box(Builder& b) {
  const Vec3 axes[3] = {vec3::right, vec3::up, vec3::forward};
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      const Vec3 n = axes[axis] * sign;
      const Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      const Vec3 c = n * 0.5f;
      b.quad(b.add(c + (-u - v) * 0.5f, n), b.add(c + (u - v) * 0.5f, n), b.add(c + (u + v) * 0.5f, n),
             b.add(c + (-u + v) * 0.5f, n));
    }
}

void cylinder(Builder& b, int slices) {
  const uint32_t side = static_cast<uint32_t>(b.mesh.vertices.size());
  for (int s = 0; s <= slices; ++s) {
    const Vec3 n = spherePoint(0, 2 * kPi * static_cast<float>(s) / slices);
    b.add(n * 0.5f - Vec3(0, 0.5f, 0), n);
    b.add(n * 0.5f + Vec3(0, 0.5f, 0), n);
  }
  for (int s = 0; s < slices; ++s) {
    const uint32_t a = side + 2 * s;
    b.quad(a, a + 2, a + 3, a + 1);
  }
  for (float y : {-0.5f, 0.5f}) {
    const Vec3 n(0, y * 2, 0);
    const uint32_t centre = b.add(Vec3(0, y, 0), n);
    for (int s = 0; s < slices; ++s) {
      const Vec3 p0 = spherePoint(0, 2 * kPi * static_cast<float>(s) / slices) * 0.5f;
      const Vec3 p1 = spherePoint(0, 2 * kPi * static_cast<float>(s + 1) / slices) * 0.5f;
      b.triangle(centre, b.add(p0 + Vec3(0, y, 0), n), b.add(p1 + Vec3(0, y, 0), n));
    }
  }
}

void plane(Builder& b) {
  const Vec3 n = vec3::up;
  b.quad(b.add({-0.5f, 0, -0.5f}, n), b.add({0.5f, 0, -0.5f}, n), b.add({0.5f, 0, 0.5f}, n),
         b.add({-0.5f, 0, 0.5f}, n));
}

}  // namespace

PrimitiveMesh buildPrimitiveMesh(Primitive primitive, int slices) {
  Builder b;
  switch (primitive) {
    case Primitive::Box: box(b); break;
    case Primitive::Sphere: roundBody(b, false, slices); break;
    case Primitive::Capsule: roundBody(b, true, slices); break;
    case Primitive::Cylinder: cylinder(b, slices); break;
    case Primitive::Plane: plane(b); break;
  }
  return std::move(b.mesh);
}

Vec3 shapeVertex(Primitive primitive, const MeshVertex& v, const Vec3& size) {
  if (primitive != Primitive::Capsule) return v.position * size;
  // The caps are spheres as wide as the capsule's narrower side; the rest of the height is the
  // straight part between them.
  const float width = std::min(size.x, size.z);
  const float straight = std::max(size.y - width, 0.0f);
  return {v.position.x * size.x, v.position.y * std::min(width, size.y) + v.capSide * straight * 0.5f,
          v.position.z * size.z};
}

}  // namespace engine
