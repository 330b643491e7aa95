#pragma once
// A typed list of listeners, for widget events that carry more than one by-name argument can.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;
  int add(Fn fn) {
    listeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
  }
  void remove(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void clear() { listeners_.clear(); }
  size_t size() const { return listeners_.size(); }
  // On a copy: a listener may unsubscribe itself or others while it runs.
  void invoke(Args... args) const {
    const auto copy = listeners_;
    for (const auto& l : copy) l.second(args...);
  }

 private:
  std::vector<std::pair<int, Fn>> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
