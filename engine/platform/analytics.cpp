#include "engine/platform/analytics.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/platform/application.hpp"

namespace engine {

namespace {
void appendLine(Analytics::Service service, const std::string& event, double value) {
  // Analytics are the game's state, not its progress: the state folder.
  const auto folder = Engine::exists() ? Engine::current().stateDir() : std::filesystem::path();
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  nlohmann::json line = {{"service", service == Analytics::Service::Design ? "design" : "engine"},
                         {"event", event},
                         {"value", value},
                         {"time", Engine::exists() ? Engine::current().realtimeSinceStartup() : 0.0}};
  std::ofstream out(folder / Analytics::fileName(), std::ios::app);
  // Bad UTF-8 in an event name is replaced, never a reason to lose the line.
  if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out) logError("Analytics: cannot write ", (folder / Analytics::fileName()).string());
}
}  // namespace

void Analytics::designEvent(const std::string& event, float value) { send(Service::Design, event, value); }
void Analytics::customEvent(const std::string& event) { send(Service::Engine, event, 0.0); }

void Analytics::send(Service service, const std::string& event, double value) {
  if (fileSink_) appendLine(service, event, value);
  const auto sinks = sinks_;  // a sink may remove itself
  for (const auto& s : sinks) s.second(service, event, value);
}

int Analytics::addSink(Sink sink) {
  sinks_.emplace_back(nextId_, std::move(sink));
  return nextId_++;
}

void Analytics::removeSink(int id) {
  std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

}  // namespace engine
