/*
 * Plays named clips on one object, alone or blended during a cross-fade. Starting and stopping
 * clips only edits a list of playing entries; the per-frame step then moves their clocks, fires
 * events, shifts weights, poses the bones and drops what has ended or faded out. Entries name
 * their clip instead of pointing at it, so the clip list may grow without leaving a stale pointer
 * in them.
 */
#include "engine/animation/animation.hpp"

#include <cmath>

#include "engine/animation/animator.hpp"

namespace engine {

AnimationClip& Animation::addClip(std::string name, float length, bool loop) {
  AnimationClip c;
  c.name = std::move(name);
  c.length = length;
  c.loop = loop;
  clips.push_back(std::move(c));
  // The reference points into the vector, so a later addClip may invalidate it.
  return clips.back();
}

const AnimationClip* Animation::findClip(const std::string& name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

Animation::Playing* Animation::playing(const std::string& name) {
  for (auto& p : states_)
    if (p.name == name) return &p;
  return nullptr;
}

const Animation::Playing* Animation::playing(const std::string& name) const {
  return const_cast<Animation*>(this)->playing(name);
}

bool Animation::play(const std::string& name) {
  if (!findClip(name)) {
    if (warned_.insert(name).second) logWarning("Animation on ", gameObject().name(), " has no clip \"", name, "\"");
    return false;
  }
  states_.clear();
  states_.push_back({name, 0, 1, 0});
  current_ = name;
  return true;
}

bool Animation::crossFade(const std::string& name, float fadeLength) {
  if (!findClip(name)) {
    if (warned_.insert(name).second) logWarning("Animation on ", gameObject().name(), " has no clip \"", name, "\"");
    return false;
  }
  if (fadeLength <= 0 || states_.empty()) return play(name);
  const float rate = 1.0f / fadeLength;
  // The target is in this loop too and has its rate set positive again below. With fadeLength 0.5
  // the rate is 2 per second, so a clip at weight 0.4 is gone after 0.2 s.
  for (auto& p : states_) p.fadeRate = -rate;
  Playing* target = playing(name);
  // A clip still fading out turns round from its present time and weight instead of restarting.
  if (!target) {
    states_.push_back({name, 0, 0, rate});
    target = &states_.back();
  }
  target->fadeRate = rate;
  current_ = name;
  return true;
}

void Animation::stop() {
  states_.clear();
  current_.clear();
}

bool Animation::isPlaying(const std::string& name) const { return playing(name) != nullptr; }

float Animation::weight(const std::string& name) const {
  const Playing* p = playing(name);
  return p ? p->weight : 0.0f;
}

float Animation::time(const std::string& name) const {
  const Playing* p = playing(name);
  return p ? static_cast<float>(p->time) : 0.0f;
}

void Animation::onEnable() { gameObject().engine().system<AnimationSystem>(); }

void Animation::start() {
  if (playAutomatically && !clip.empty() && current_.empty()) play(clip);
}

void Animation::evaluate(float dt) {
  // speed scales the clips' clocks only; the fades below run on plain dt.
  const float step = dt * speed;
  // By index and by name: an event may start another clip.
  for (size_t i = 0; i < states_.size(); ++i) {
    // A copy, because an event that calls play or stop clears the entry it came from.
    const std::string name = states_[i].name;
    const AnimationClip* c = findClip(name);
    if (!c) continue;
    const double from = states_[i].time;
    const double to = from + step;
    states_[i].time = to;
    if (c->length > 0) fireAnimationEvents(gameObject(), c->events, from / c->length, to / c->length, c->loop, warned_);
    if (gameObject().isDestroying()) return;
  }
  for (auto& p : states_) p.weight = clamp01(p.weight + p.fadeRate * dt);
  // Posed before ended clips go: one that does not loop holds its last key.
  pose();
  std::erase_if(states_, [&](const Playing& p) {
    const AnimationClip* c = findClip(p.name);
    const bool faded = p.fadeRate < 0 && p.weight <= 0;
    const bool ended = c && !c->loop && p.time >= c->length;
    return !c || faded || ended;
  });
  for (auto& p : states_)
    if (p.fadeRate > 0 && p.weight >= 1) p.fadeRate = 0;
  if (!playing(current_)) current_.clear();
}

void Animation::rebind() {
  pose_.clear();
  // Address and count show pose() that the list has moved or grown; a clip edited in place needs a
  // call to rebind.
  boundClips_ = clips.data();
  boundCount_ = clips.size();
  const auto warn = [this](const std::string& what) {
    if (warned_.insert(what).second) logWarning("Animation on ", gameObject().name(), ": ", what);
  };
  for (const AnimationClip& c : clips) pose_.bind(c, transform(), warn);
}

void Animation::pose() {
  if (boundClips_ != clips.data() || boundCount_ != clips.size()) rebind();
  if (pose_.empty() || states_.empty()) return;
  float total = 0;
  for (const Playing& p : states_) total += p.weight;
  pose_.begin();
  for (const Playing& p : states_) {
    const AnimationClip* c = findClip(p.name);
    if (!c || total <= 0) continue;
    // A looping clip of length 2 at time 5 is sampled at 1; one that does not loop is held at its
    // length.
    const double t = c->loop && c->length > 0 ? std::fmod(p.time, static_cast<double>(c->length)) : std::min<double>(p.time, c->length);
    // Shares are scaled to sum to 1: weights 0.5 and 0.3 give 0.625 and 0.375.
    pose_.add(*c, static_cast<float>(t), p.weight / total);
  }
  pose_.endLayer(1);
  pose_.apply();
}

}  // namespace engine
