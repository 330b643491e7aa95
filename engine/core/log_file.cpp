// The log's file: every line with its date and time, rotated by size (spdlog).
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/log.hpp"

namespace engine {

namespace {
struct LogFile {
  std::shared_ptr<spdlog::logger> logger;
  int sink = 0;
  std::filesystem::path path;
};
LogFile& logFile() {
  static LogFile f;
  return f;
}
spdlog::level::level_enum levelOf(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}
}  // namespace

bool Log::openFile(const std::filesystem::path& file, size_t maxBytes, size_t keep) {
  // Closing first keeps at most one file sink registered, and after a failed open no file is in
  // use.
  closeFile();
  std::error_code ec;
  // The error code keeps this from throwing, as for a bare file name, whose parent path is empty.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::shared_ptr<spdlog::logger> logger;
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, keep);
    logger = std::make_shared<spdlog::logger>("file", std::move(sink));
  } catch (const spdlog::spdlog_ex& e) {
    logError("No log file: ", e.what());
    return false;
  }
  logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
  // Log::write has already dropped lines below the log's level, so the logger lets everything
  // through.
  logger->set_level(spdlog::level::trace);
  // Warnings and errors reach the disk at once, so a crash right after still leaves them.
  logger->flush_on(spdlog::level::warn);
  LogFile& f = logFile();
  f.logger = logger;
  f.path = file;
  // The text goes in as an argument of "{}", so braces inside it are printed and not parsed as a
  // format.
  f.sink = addSink([logger](LogLevel level, const std::string& text) { logger->log(levelOf(level), "{}", text); });
  return true;
}

void Log::closeFile() {
  LogFile& f = logFile();
  if (!f.logger) return;
  // The sink's lambda shares ownership of the logger, so it has to go as well before the reset
  // below can release the file.
  removeSink(f.sink);
  f.logger->flush();
  f.logger.reset();
  f.path.clear();
}

std::filesystem::path Log::filePath() { return logFile().path; }

}  // namespace engine
