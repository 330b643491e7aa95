#pragma once
// A list that keeps insertion order, removes in O(1) by leaving holes, and closes the holes when
// its owner says it is safe (never while someone iterates it).
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T>
class IndexList {
 public:
  void add(T* item) {
    if (pos_.count(item)) return;
    pos_[item] = items_.size();
    items_.push_back(item);
  }
  bool remove(const T* item) {
    auto it = pos_.find(item);
    if (it == pos_.end()) return false;
    items_[it->second] = nullptr;
    pos_.erase(it);
    ++holes_;
    return true;
  }
  bool contains(const T* item) const { return pos_.count(item) != 0; }
  // Live entries.
  size_t size() const { return pos_.size(); }
  bool empty() const { return pos_.empty(); }
  // Raw slots, holes included; iterate by index so that additions during the loop are safe.
  const std::vector<T*>& slots() const { return items_; }
  T* first() const {
    for (T* t : items_)
      if (t) return t;
    return nullptr;
  }
  void compactIfSparse() {
    if (holes_ < 16 || holes_ * 2 < items_.size()) return;
    compact();
  }
  void compact() {
    size_t w = 0;
    for (size_t r = 0; r < items_.size(); ++r) {
      if (!items_[r]) continue;
      items_[w] = items_[r];
      pos_[items_[w]] = w;
      ++w;
    }
    items_.resize(w);
    holes_ = 0;
  }
  void clear() {
    items_.clear();
    pos_.clear();
    holes_ = 0;
  }

 private:
  std::vector<T*> items_;
  std::unordered_map<const T*, size_t> pos_;
  size_t holes_ = 0;
};

}  // namespace engine
