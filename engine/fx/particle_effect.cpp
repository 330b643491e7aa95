/*
 * Keeps only a clock, a stop time and, in world space, a short trail of emitter positions; no puff
 * is stored. Each call to puffs() works out from the clock which puffs are alive and where they
 * are. The trail depends on update() running each frame, since it tells where an older puff was
 * born.
 */
#include "engine/fx/particle_effect.hpp"

#include <algorithm>

namespace engine {

namespace {
// A small integer hash: the same puff gets the same direction on every frame.
float unit(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // The low 24 bits fit a float exactly, so the result runs from 0 to 1, both included.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
}  // namespace

void ParticleEffect::play() {
  time_ = 0;
  stoppedAt_ = -1;
  playing_ = true;
  path_.clear();
  // The first puffs are born where the emitter starts, before its first frame moves it (a
  // shot's flash at the muzzle).
  if (simulationSpace == Space::World) path_.push_back({0, transform().position()});
}

void ParticleEffect::stop() {
  // A second stop keeps the first time, so the last puffs are not given longer to live.
  if (playing_ && stoppedAt_ < 0) stoppedAt_ = time_;
}

void ParticleEffect::clear() {
  playing_ = false;
  time_ = 0;
  stoppedAt_ = -1;
}

bool ParticleEffect::isEmitting() const {
  if (!playing_ || stoppedAt_ >= 0) return false;
  return loop || time_ < duration;
}

bool ParticleEffect::isAlive() const {
  if (!playing_) return false;
  if (isEmitting()) return true;
  const float end = stoppedAt_ >= 0 ? stoppedAt_ : duration;
  // A one-second burst of one-second puffs is alive until time 2.
  return time_ < end + lifetime;
}

void ParticleEffect::onEnable() {
  if (playOnAwake && !playing_) play();
}

void ParticleEffect::update() {
  if (playing_) time_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (playing_ && !isAlive()) playing_ = false;
  if (!playing_ || simulationSpace != Space::World) {
    path_.clear();
    return;
  }
  // A frame in which time stood still adds no sample, which keeps the times strictly rising for
  // the search in originAt().
  if (path_.empty() || path_.back().time < time_) path_.push_back({time_, transform().position()});
  while (path_.size() > 2 && path_[1].time < time_ - lifetime) path_.pop_front();
}

Vec3 ParticleEffect::originAt(float t) const {
  if (simulationSpace != Space::World || path_.empty()) return transform().position();
  if (t <= path_.front().time) return path_.front().position;
  // The front sample is earlier than t by now, so b is never the first and b - 1 is valid.
  auto b = std::lower_bound(path_.begin(), path_.end(), t, [](const Sample& s, float v) { return s.time < v; });
  if (b == path_.end()) return transform().position();
  const Sample& a = *(b - 1);
  return a.position + (b->position - a.position) * ((t - a.time) / std::max(b->time - a.time, 1e-6f));
}

std::vector<ParticleEffect::Puff> ParticleEffect::puffs() const {
  std::vector<Puff> out;
  if (!playing_ || emissionRate <= 0 || lifetime <= 0) return out;
  const float emitEnd = stoppedAt_ >= 0 ? stoppedAt_ : (loop ? time_ : std::min(time_, duration));
  const float interval = 1.0f / emissionRate;
  // At time 2 with 4 puffs per second and a lifetime of 1, the range is 4 to 8; puff 4 is exactly
  // 1 old and is dropped below.
  const int first = std::max(0, static_cast<int>(std::floor((time_ - lifetime) / interval)));
  const int last = static_cast<int>(std::floor(emitEnd / interval));
  for (int i = first; i <= last; ++i) {
    const float born = i * interval;
    const float age = time_ - born;
    if (age < 0 || age >= lifetime || born > emitEnd) continue;
    // Puff i draws on numbers 2i and 2i + 1, so its yaw and height don't share a hash input. An
    // even spread of heights gives an even spread over the sphere.
    const float yaw = unit(seed, static_cast<uint32_t>(i) * 2) * 2 * kPi;
    const float up = unit(seed, static_cast<uint32_t>(i) * 2 + 1) * 2 - 1;
    const Vec3 dir = normalized(Vec3(std::cos(yaw) * std::sqrt(1 - up * up), up, std::sin(yaw) * std::sqrt(1 - up * up)));
    const float k = age / lifetime;
    Puff p;
    p.position = originAt(born) + dir * startSpeed * age + Vec3(0, -0.5f * gravity * age * age, 0);
    p.size = startSize * (1 + k);
    p.color = {startColor.r + (endColor.r - startColor.r) * k, startColor.g + (endColor.g - startColor.g) * k,
               startColor.b + (endColor.b - startColor.b) * k, startColor.a + (endColor.a - startColor.a) * k};
    out.push_back(p);
  }
  return out;
}

}  // namespace engine
