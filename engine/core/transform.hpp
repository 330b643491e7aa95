#pragma once
// Position, rotation and scale of an object relative to its parent, and the hierarchy.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/math/math.hpp"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // World pose.
  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  void setPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return engine::eulerAngles(rotation()); }
  void setEulerAngles(const Vec3& e) { setRotation(euler(e)); }
  Vec3 lossyScale() const;

  // Pose relative to the parent.
  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p);
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const { return engine::eulerAngles(localRotation_); }
  void setLocalEulerAngles(const Vec3& e) { setLocalRotation(euler(e)); }
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s);

  Vec3 forward() const { return rotation() * vec3::forward; }
  Vec3 right() const { return rotation() * vec3::right; }
  Vec3 up() const { return rotation() * vec3::up; }
  void setForward(const Vec3& f) { setRotation(lookRotation(f)); }

  void translate(const Vec3& delta, Space relativeTo = Space::Self);
  void rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
  void rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void lookAt(const Vec3& target, const Vec3& worldUp = vec3::up);
  void lookAt(const Transform& target, const Vec3& worldUp = vec3::up) { lookAt(target.position(), worldUp); }

  Vec3 transformPoint(const Vec3& p) const;
  Vec3 inverseTransformPoint(const Vec3& p) const;
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  Vec3 transformVector(const Vec3& v) const;
  Vec3 inverseTransformVector(const Vec3& v) const;
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return worldToLocal(); }

  // Hierarchy. Keeping the world pose is the default, as when dragging in an editor.
  Transform* parent() const { return parent_; }
  void setParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  // Null (and an error line) for an index out of range.
  Transform* getChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names "a/b/c"; inactive children count.
  Transform* find(std::string_view path) const;
  // A descendant by child indices, {0, 2} = third child of the first child.
  Transform* findByIndexPath(std::initializer_list<int> path) const;
  // The first descendant with this name, depth first.
  Transform* findInDescendants(std::string_view name) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling() { setSiblingIndex(static_cast<int>(1u << 30)); }
  bool isChildOf(const Transform& other) const;
  void detachChildren();

  // Bumped whenever this transform's local pose changes; physics uses it to spot teleports.
  uint64_t changeCount() const { return changes_; }

 private:
  friend class GameObject;
  friend class Engine;
  // A change of the local pose or the parent: the world matrices of this transform and of every
  // one under it are worked out again when next asked for.
  const Mat4& worldToLocal() const;
  void touched() {
    ++changes_;
    stale();
  }
  void stale() {
    if (worldStale_) return;  // then everything below is stale already
    worldStale_ = inverseStale_ = true;
    for (Transform* c : children_) c->stale();
  }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  uint64_t changes_ = 0;
  // The world matrix and its inverse as last worked out; the whole chain of parents is
  // multiplied only after a change, not at every position() of a frame.
  mutable Mat4 world_{1.0f}, inverse_{1.0f};
  mutable bool worldStale_ = true, inverseStale_ = true;
};

}  // namespace engine
