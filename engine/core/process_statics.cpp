#include "engine/core/process_statics.hpp"

#include <vector>

namespace engine {

namespace {
// Function-local: registrations run from static initialisers of any file, in any order of files.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void ProcessStatics::push(std::function<void()> reset) { resets().push_back(std::move(reset)); }

ProcessStatics::Group ProcessStatics::add(std::function<void()> reset) {
  push(std::move(reset));
  return Group(count() - 1, 1);
}

void ProcessStatics::Group::reset() const {
  for (std::size_t i = first_; i < first_ + count_; ++i) resets()[i]();
}

void ProcessStatics::resetAll() {
  for (const auto& reset : resets()) reset();
}

std::size_t ProcessStatics::count() { return resets().size(); }

}  // namespace engine
