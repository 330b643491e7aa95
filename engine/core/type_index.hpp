#pragma once
// Components indexed by their concrete class, queried by any class in their hierarchy.
// A query for T scans only the buckets whose class derives from T, so its cost follows the
// number of matching components, not the number of objects.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/index_list.hpp"

namespace engine {

class TypeIndex {
 public:
  void add(Component* c) { bucketFor(typeid(*c)).add(c); }
  void remove(Component* c) {
    auto it = byType_.find(typeid(*c));
    if (it != byType_.end()) it->second->remove(c);
  }

  // Calls fn(T*) for every indexed component that is a T, in order of addition per class;
  // stops when fn returns false.
  template <class T, class F>
  void forEach(F&& fn) {
    Match& m = matchFor<T>();
    for (Bucket* b : m.hits) {
      b->compactIfSparse();
      const auto& slots = b->slots();
      for (size_t i = 0; i < slots.size(); ++i)
        if (Component* c = slots[i])
          if (!fn(static_cast<T*>(dynamic_cast<T*>(c)))) return;
    }
  }

  void clear() {
    byType_.clear();
    buckets_.clear();
    matches_.clear();
  }

 private:
  using Bucket = IndexList<Component>;
  struct Match {
    size_t scanned = 0;          // buckets_ [0, scanned) have been looked at
    std::vector<Bucket*> hits;
    std::vector<Bucket*> undecided;  // were empty when looked at, so their class was unknown
  };

  Bucket& bucketFor(const std::type_info& t) {
    auto it = byType_.find(t);
    if (it != byType_.end()) return *it->second;
    buckets_.push_back(std::make_unique<Bucket>());
    Bucket* b = buckets_.back().get();
    byType_.emplace(t, b);
    return *b;
  }

  template <class T>
  Match& matchFor() {
    Match& m = matches_[typeid(T)];
    auto decide = [&m](Bucket* b) {
      Component* sample = b->first();
      if (!sample) return false;
      if (dynamic_cast<T*>(sample)) m.hits.push_back(b);
      return true;
    };
    for (size_t i = 0; i < m.undecided.size();) {
      if (decide(m.undecided[i])) {
        m.undecided[i] = m.undecided.back();
        m.undecided.pop_back();
      } else {
        ++i;
      }
    }
    for (; m.scanned < buckets_.size(); ++m.scanned) {
      Bucket* b = buckets_[m.scanned].get();
      if (!decide(b)) m.undecided.push_back(b);
    }
    return m;
  }

  std::unordered_map<std::type_index, Bucket*> byType_;
  std::vector<std::unique_ptr<Bucket>> buckets_;
  std::unordered_map<std::type_index, Match> matches_;
};

}  // namespace engine
