/*
 * Accumulates weighted clip samples per bone and folds each layer's sums into a running local pose
 * before writing it to the objects. bones_ and sums_ run in parallel, and a binding maps a clip's
 * track number to an index into both, so clips that animate the same path share one bone. A clip
 * must be bound before add has any effect. Masks are indexed like bones_ too, so build them after
 * the binds they should cover.
 */
#include "engine/animation/pose.hpp"

namespace engine {

namespace {
Vec4 asVec4(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
// Opposed rotations can cancel to a sum near zero, which has no direction to normalise; identity
// stands in for it.
Quat asQuat(const Vec4& v) {
  const float len = glm::length(v);
  return len > kEpsilon ? Quat(v.w / len, v.x / len, v.y / len, v.z / len) : identity();
}
// q or -q, whichever lies on the side of ref: both are the same rotation, but only one blends
// along the short way.
Vec4 aligned(const Quat& q, const Vec4& ref) {
  const Vec4 v = asVec4(q);
  return glm::dot(v, ref) < 0 ? -v : v;
}
}  // namespace

void PoseBlender::clear() {
  bones_.clear();
  sums_.clear();
  clips_.clear();
}

// Matches by address, not by name or content, so a different clip later allocated at a freed
// clip's address would be taken for the old one.
const PoseBlender::Bound* PoseBlender::bound(const AnimationClip& clip) const {
  for (const Bound& b : clips_)
    if (b.clip == &clip) return &b;
  return nullptr;
}

void PoseBlender::bind(const AnimationClip& clip, Transform& root, const Warn& warn) {
  if (bound(clip)) return;
  Bound b{&clip, {}};
  for (const BoneTrack& t : clip.tracks) {
    int index = -1;
    for (size_t i = 0; i < bones_.size() && index < 0; ++i)
      if (bones_[i].path == t.path) index = static_cast<int>(i);
    Transform* bone = index < 0 && !t.path.empty() ? root.find(t.path) : nullptr;
    if (index < 0 && bone) {
      index = static_cast<int>(bones_.size());
      // The rest pose is whatever the object holds at this moment, so bind before anything
      // animates it. The values follow the member order of Bone, where scale comes before
      // rotation.
      bones_.push_back({t.path, &bone->gameObject(), bone->localPosition(), bone->localScale(), bone->localRotation(),
                        bone->localPosition(), bone->localScale(), bone->localRotation()});
      sums_.push_back({});
    }
    if (index < 0) warn("clip \"" + clip.name + "\" animates \"" + t.path + "\", which is no child of " + root.gameObject().name());
    // Pushed even when it is -1, so that entry t still belongs to track t when add reads it. For
    // the same reason a clip's track list must not change once bound.
    b.bone.push_back(index);
  }
  clips_.push_back(std::move(b));
}

std::vector<char> PoseBlender::mask(const std::vector<std::string>& paths) const {
  std::vector<char> m(bones_.size(), 0);
  for (size_t i = 0; i < bones_.size(); ++i)
    for (const std::string& p : paths) {
      const std::string& b = bones_[i].path;
      // The slash check makes "Body" cover "Body/Arm" but not "Body2".
      if (b == p || (b.size() > p.size() && b.compare(0, p.size(), p) == 0 && b[p.size()] == '/')) m[i] = 1;
    }
  return m;
}

// Starting from rest instead of last frame's pose lets a bone return to rest once no clip drives
// it.
void PoseBlender::begin() {
  for (Bone& b : bones_) {
    b.position = b.restPosition;
    b.rotation = b.restRotation;
    b.scale = b.restScale;
  }
  for (Sum& s : sums_) s = {};
}

void PoseBlender::add(const AnimationClip& clip, float seconds, float weight) {
  const Bound* b = bound(clip);
  if (!b || weight <= 0) return;
  for (size_t t = 0; t < clip.tracks.size(); ++t) {
    const int i = b->bone[t];
    if (i < 0) continue;
    const BoneTrack& track = clip.tracks[t];
    Sum& s = sums_[static_cast<size_t>(i)];
    Vec3 v;
    Quat q;
    if (track.samplePosition(seconds, v)) {
      s.position += v * weight;
      s.wPosition += weight;
    }
    if (track.sampleRotation(seconds, q)) {
      // q and -q would cancel in a plain sum, so each sample is first turned to the side of the
      // rest rotation, a reference common to every clip in the layer.
      s.rotation += aligned(q, asVec4(bones_[static_cast<size_t>(i)].restRotation)) * weight;
      s.wRotation += weight;
    }
    if (track.sampleScale(seconds, v)) {
      s.scale += v * weight;
      s.wScale += weight;
    }
  }
}

// A clip added at 0.6 on a layer of weight 0.5 leaves 0.7 of the pose below and contributes 0.3.
// Position, rotation and scale are weighed separately, so a clip with only rotation keys leaves
// the other two alone. Only the coverage is capped at 1, not the sum, so the weights added in one
// layer should total at most 1.
void PoseBlender::endLayer(float weight, const std::vector<char>* mask) {
  weight = clamp01(weight);
  for (size_t i = 0; i < bones_.size(); ++i) {
    Sum& s = sums_[i];
    Bone& b = bones_[i];
    // Bones past the end of a short mask are left out of the layer; a null mask includes them all.
    if (weight > 0 && (!mask || (i < mask->size() && (*mask)[i]))) {
      // below × (1 − weight × covered) + weight × sum: what no clip of this layer covers keeps
      // the pose from below.
      if (s.wPosition > 0) b.position = b.position * (1 - weight * std::min(s.wPosition, 1.0f)) + s.position * weight;
      if (s.wScale > 0) b.scale = b.scale * (1 - weight * std::min(s.wScale, 1.0f)) + s.scale * weight;
      if (s.wRotation > 0) {
        const Vec4 below = asVec4(b.rotation);
        const Vec4 sum = glm::dot(s.rotation, below) < 0 ? -s.rotation : s.rotation;
        b.rotation = asQuat(below * (1 - weight * std::min(s.wRotation, 1.0f)) + sum * weight);
      }
    }
    // Cleared for masked bones and at zero weight too, or these samples would leak into the next
    // layer.
    s = {};
  }
}

void PoseBlender::apply() {
  for (Bone& b : bones_) {
    GameObject* o = b.object.get();
    if (!o) continue;
    // Only what changed: a bone at rest does not make physics re-place the volumes under it.
    Transform& t = o->transform();
    if (t.localPosition() != b.position) t.setLocalPosition(b.position);
    if (t.localRotation() != b.rotation) t.setLocalRotation(b.rotation);
    if (t.localScale() != b.scale) t.setLocalScale(b.scale);
  }
}

}  // namespace engine
