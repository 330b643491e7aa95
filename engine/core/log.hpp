#pragma once
// The engine's log: levelled lines to stdout/stderr and to any extra sinks (tests capture here).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* logLevelName(LogLevel level);
// "debug", "info", "warning", "error"; false for anything else.
bool parseLogLevel(std::string_view text, LogLevel& out);

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;
  static void write(LogLevel level, const std::string& text);
  // Lines below this level reach neither the console nor the sinks.
  static void setLevel(LogLevel level);
  static LogLevel level();
  // Whether a line of this level would be written.
  static bool enabled(LogLevel level);
  // The console printer can be muted (tests keep their output quiet unless a line is an error).
  static void setConsole(bool on);
  static int addSink(Sink sink);
  // Also writes every line with its date and time to file, which is rotated when it passes
  // maxBytes (file -> file.1 ..., keeping `keep` old ones). False with an error line when the file
  // cannot be opened; the console goes on as before.
  static bool openFile(const std::filesystem::path& file, size_t maxBytes = 5u << 20, size_t keep = 3);
  static void closeFile();
  static std::filesystem::path filePath();
  static void removeSink(int id);
};

namespace detail {
template <class... A>
std::string concat(A&&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}
}  // namespace detail

// The level is checked before the parts are streamed: a line below the log's level builds no text.
template <class... A>
void logAt(LogLevel level, A&&... parts) {
  if (Log::enabled(level)) Log::write(level, detail::concat(std::forward<A>(parts)...));
}
template <class... A>
void logDebug(A&&... parts) { logAt(LogLevel::Debug, std::forward<A>(parts)...); }
template <class... A>
void log(A&&... parts) { logAt(LogLevel::Info, std::forward<A>(parts)...); }
template <class... A>
void logWarning(A&&... parts) { logAt(LogLevel::Warning, std::forward<A>(parts)...); }
template <class... A>
void logError(A&&... parts) { logAt(LogLevel::Error, std::forward<A>(parts)...); }

// Records every line written while it lives.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  bool contains(LogLevel level, std::string_view fragment) const;
  int count(LogLevel level) const;
  void clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

}  // namespace engine
