/*
 * Filters each line by level, prints it to stdout or stderr, then hands it to the registered
 * sinks. The level, the console switch and the sinks sit in one function-local state built on
 * first use, so static initialisers can log too. LogCapture is a sink tied to an object's
 * lifetime: its constructor registers it and its destructor removes it by id.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
  LogLevel level = LogLevel::Info;
  bool console = true;
  int nextId = 1;
  std::map<int, Log::Sink> sinks;
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

// Compares with the names logLevelName gives, so the match is exact and case-sensitive; out keeps
// its value on failure.
bool parseLogLevel(std::string_view text, LogLevel& out) {
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    if (text == logLevelName(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

void Log::write(LogLevel level, const std::string& text) {
  LogState& s = state();
  if (level < s.level) return;
  if (s.console) {
    FILE* out = level >= LogLevel::Warning ? stderr : stdout;
    std::fprintf(out, "[%s] %s\n", logLevelName(level), text.c_str());
    if (level >= LogLevel::Warning) std::fflush(out);
  }
  // Copy: a sink may add or remove sinks.
  auto sinks = s.sinks;
  // A sink removed by an earlier one still gets this line, and one added here starts with the next
  // line.
  for (auto& [id, sink] : sinks) sink(level, text);
}

void Log::setLevel(LogLevel level) { state().level = level; }
LogLevel Log::level() { return state().level; }
bool Log::enabled(LogLevel level) { return level >= state().level; }
void Log::setConsole(bool on) { state().console = on; }

int Log::addSink(Sink sink) {
  // Ids count up from 1 and are not reused, so removing an id twice cannot hit a later sink.
  const int id = state().nextId++;
  state().sinks.emplace(id, std::move(sink));
  return id;
}

void Log::removeSink(int id) { state().sinks.erase(id); }

LogCapture::LogCapture()
    : id_(Log::addSink([this](LogLevel l, const std::string& t) { lines_.push_back({l, t}); })) {}

LogCapture::~LogCapture() { Log::removeSink(id_); }

bool LogCapture::contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::contains(LogLevel level, std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::count(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += l.level == level;
  return n;
}

}  // namespace engine
