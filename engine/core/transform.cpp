/*
 * Keeps each object's local position, rotation and scale, derives world values through the parent
 * chain, and maintains the tree itself. The matrix and its inverse are cached and rebuilt on
 * demand behind stale flags, so a change to local values or to a parent link must be followed by
 * touched(), as the setters and setParent do. World setters convert into the parent's space and
 * then use the local setters. setParent also keeps the scene's root list and the object's active
 * state in step with the tree.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"

namespace engine {

namespace {
// Scaling the rotation's columns makes a point scale first, then rotate, then move: with scale 2,
// no rotation and position (10, 0, 0), the point (1, 0, 0) lands at (12, 0, 0).
Mat4 trs(const Vec3& p, const Quat& r, const Vec3& s) {
  Mat4 m = glm::mat4_cast(r);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(p, 1.0f);
  return m;
}
}  // namespace

Mat4 Transform::localToWorldMatrix() const {
  if (worldStale_) {
    const Mat4 local = trs(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldStale_ = false;
  }
  return world_;
}

// Needs a non-zero scale on each axis up the chain, since a flattened matrix has no inverse.
const Mat4& Transform::worldToLocal() const {
  if (inverseStale_) {
    inverse_ = glm::inverse(localToWorldMatrix());
    inverseStale_ = false;
  }
  return inverse_;
}

Vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// World rotation is parent times local, so the parent's inverse goes on the left: under a parent
// turned 90 degrees about y, a target of 120 about y stores 30. Normalizing stops rounding from
// building up.
void Transform::setRotation(const Quat& q) {
  setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q));
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

// A product per axis; the shear that a rotated child gets under an unevenly scaled parent is not
// expressed.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  touched();
}

void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = q;
  touched();
}

void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  touched();
}

// Self turns d by the rotation but does not scale it, so its length is in world units.
void Transform::translate(const Vec3& d, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * d : d));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::rotate(const Vec3& e, Space space) {
  const Quat q = euler(e);
  if (space == Space::Self) setLocalRotation(glm::normalize(localRotation_ * q));
  else setRotation(glm::normalize(q * rotation()));
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
  const Quat q = angleAxis(degrees, axis);
  if (space == Space::Self) setLocalRotation(glm::normalize(localRotation_ * q));
  else setRotation(glm::normalize(q * rotation()));
}

// Turning (3, 0, 0) by 180 degrees about y around (1, 0, 0) flips the offset (2, 0, 0) and gives
// (-1, 0, 0).
void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = angleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  setRotation(glm::normalize(q * rotation()));
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 d = target - position();
  // A target almost at the object's own position gives no direction, so the rotation stays.
  if (sqrMagnitude(d) < kEpsilon) return;
  setRotation(lookRotation(d, worldUp));
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
  return Vec3(worldToLocal() * Vec4(p, 1.0f));
}

Vec3 Transform::transformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }

Vec3 Transform::inverseTransformVector(const Vec3& v) const {
  return Vec3(worldToLocal() * Vec4(v, 0.0f));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so parenting to oneself is refused as well.
  for (Transform* t = newParent; t; t = t->parent_) {
    if (t == this) {
      logError("Cannot parent ", owner_->name(), " under its own descendant ", newParent->owner_->name());
      return;
    }
  }
  // Read before the links change, while the old parent still defines them.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();

  Scene& oldScene = owner_->scene();
  if (parent_) std::erase(parent_->children_, this);
  else oldScene.roots_.remove(owner_);
  // Linked before any scene move, because Scene::indexObject lists an object without a parent as a
  // root.
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);

  // A child lives in its parent's scene.
  if (parent_ && &parent_->owner_->scene() != &oldScene) owner_->engine().moveToScene(*owner_, parent_->owner_->scene());
  if (!parent_) owner_->scene().roots_.add(owner_);

  if (worldPositionStays) {
    if (parent_) {
      // Fields are written directly; the one touched() below covers them all, and is needed even
      // when the local values stay, since the parent changed.
      localPosition_ = parent_->inverseTransformPoint(worldPos);
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
      const Vec3 ps = parent_->lossyScale();
      // World scale 6 under a parent scale of 2 stores 3; a parent axis of 0 stores 0 instead of
      // dividing.
      localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                         ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  touched();
  owner_->refreshActiveInHierarchy(!parent_ || parent_->owner_->activeInHierarchy());
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::getChild(int index) const {
  if (index < 0 || index >= childCount()) {
    logError("Child index ", index, " out of range on ", owner_->name(), " (", childCount(), " children)");
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

// Matches direct children one path segment at a time. For "Arm/Hand", if the first Arm has no
// Hand, the next child named Arm is tried.
Transform* Transform::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_->name() != head) continue;
    if (slash == std::string_view::npos) return c;
    if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

// An empty path gives this transform itself; a bad index gives null without the error line
// getChild writes.
Transform* Transform::findByIndexPath(std::initializer_list<int> path) const {
  const Transform* t = this;
  for (int i : path) {
    if (i < 0 || i >= t->childCount()) return nullptr;
    t = t->children_[static_cast<size_t>(i)];
  }
  return const_cast<Transform*>(t);
}

// Depth first: a match deep under the first child wins over a direct second child.
Transform* Transform::findInDescendants(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->owner_->name() == name) return c;
    if (Transform* d = c->findInDescendants(name)) return d;
  }
  return nullptr;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  // Removed first, so the index counts among the other siblings: in A, B, C, moving A to 1 gives
  // B, A, C. Negative indexes go to the front, too large ones to the end.
  std::erase(list, this);
  const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), list.size());
  list.insert(list.begin() + static_cast<long>(at), this);
}

// Also true for the transform itself.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// The loop ends because setParent takes each child out of children_; world placement is kept.
void Transform::detachChildren() {
  while (!children_.empty()) children_.back()->setParent(nullptr, true);
}

}  // namespace engine
