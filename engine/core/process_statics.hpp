#pragma once
// The process-wide values (static members) that a new run, and every test, starts afresh from.
// Each class registers its statics right beside their declaration, so what is reset is kept where
// the statics are and not in a hand-kept list elsewhere:
//
//   class MainMenu : public engine::Component {
//    public:
//     static inline bool isBackToMainMenu = false;
//     static inline const auto statics_ = engine::ProcessStatics::keep(isBackToMainMenu);
//
// A registration in a header is an inline variable with a dynamic initialiser, which the program
// runs once if any of its files includes the header, so a static cannot be in the program without
// its reset. tests/architecture checks that every mutable static member of a header is named in
// a registration of the same header.
#include <cstddef>
#include <functional>

namespace engine {

class ProcessStatics {
 public:
  ProcessStatics() = delete;

  // The resets of one keep() or add(), to put one class's statics back on their own.
  class Group {
   public:
    void reset() const;

   private:
    friend class ProcessStatics;
    Group(std::size_t first, std::size_t count) : first_(first), count_(count) {}
    std::size_t first_, count_;
  };

  // Each value is put back to what it holds now; called from a static initialiser, that is its
  // process-start value.
  template <class... T>
  static Group keep(T&... values) {
    const std::size_t first = count();
    (push([&values, start = values]() { values = start; }), ...);
    return Group(first, sizeof...(T));
  }
  // A reset of its own, for statics that are put back by more than an assignment.
  static Group add(std::function<void()> reset);

  // Every registered reset, in the order of registration.
  static void resetAll();
  static std::size_t count();

 private:
  static void push(std::function<void()> reset);
};

}  // namespace engine
