#pragma once
// Small components that record what the engine did to them.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace test {

// Every lifecycle call, in order, as "<name>:<hook>".
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::vector<std::string>* out, std::string label = "") : out_(out), label_(std::move(label)) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixed"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* hook) { out_->push_back((label_.empty() ? "" : label_ + ":") + hook); }
  std::vector<std::string>* out_;
  std::string label_;
};

}  // namespace test
