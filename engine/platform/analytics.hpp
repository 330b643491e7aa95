#pragma once
// Analytics stand-ins: the analytics service's design events and the engine's own custom
// events. Each event goes to every sink of its service; the default sink appends one JSON line
// to "analytics.jsonl" in the data folder. A sink may throw (outside SDKs do); the exception
// reaches the caller, which decides what a failed event means.
#include <functional>
#include <string>
#include <vector>
#include "engine/core/process_statics.hpp"

namespace engine {

class Analytics {
 public:
  enum class Service { Design, Engine };
  using Sink = std::function<void(Service, const std::string& event, double value)>;

  // The analytics service's design event.
  static void designEvent(const std::string& event, float value);
  // The engine's analytics custom event, without parameters.
  static void customEvent(const std::string& event);

  static int addSink(Sink sink);
  static void removeSink(int id);
  // The JSON-lines sink can be switched off (benchmarks).
  static void setFileSink(bool on) { fileSink_ = on; }
  static const char* fileName() { return "analytics.jsonl"; }

 private:
  static void send(Service service, const std::string& event, double value);
  inline static std::vector<std::pair<int, Sink>> sinks_;
  inline static int nextId_ = 1;
  inline static bool fileSink_ = true;
  static inline const auto statics_ = engine::ProcessStatics::keep(sinks_, nextId_, fileSink_);
};

}  // namespace engine
