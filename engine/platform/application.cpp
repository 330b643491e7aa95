/*
 * Checks what the game asks of the desktop before acting on it. An address passes whyRefused, is
 * logged and remembered, and only then goes to xdg-open if launching is on. A file name passes
 * fileIn, shared by the data and cache folders, which yields a path or a reason. readFile and
 * writeFile take any path and do not repeat those checks, so names from outside should go through
 * dataFile or cacheFile first.
 */
#include "engine/platform/application.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include <curl/curl.h>

#include "engine/core/engine.hpp"
#include "engine/net/web_request.hpp"
#include "engine/platform/analytics.hpp"

extern char** environ;

namespace engine {

namespace {

constexpr size_t kMaxAddress = 8192;
constexpr uintmax_t kMaxFileBytes = 64u << 20;

// What goes into the log: control characters shown as escapes, so a hostile address cannot
// forge log lines.
std::string printable(const std::string& s) {
  std::string out;
  // A newline (0x0a) becomes the four characters \x0a. Bytes from 0x80 up pass unchanged, which
  // keeps UTF-8 text readable.
  for (unsigned char c : s.substr(0, kMaxAddress)) {
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Returns the reason for a refusal; an empty string means the address is accepted.
std::string whyRefused(const std::string& url) {
  if (url.empty()) return "empty address";
  if (url.size() > kMaxAddress) return "address too long";
  // The unsigned type matters: as negative chars, UTF-8 bytes would compare below 0x20 and be
  // refused.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "spaces or control characters in the address";
  const std::string scheme = urlScheme(url);
  if (scheme == "http" || scheme == "https") {
    CURLU* u = curl_url();
    char* host = nullptr;
    const bool ok = u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                    curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
    // Curl allocated the host, so curl must free it; both calls accept null, which covers a failed
    // parse.
    curl_free(host);
    curl_url_cleanup(u);
    return ok ? "" : "malformed web address";
  }
  if (scheme == "mailto") return url.size() > 7 ? "" : "mail address without a recipient";
  if (scheme == "market") return url.rfind("market://", 0) == 0 && url.size() > 9 ? "" : "malformed store address";
  return "only http, https, mailto and store addresses are opened";
}

void launch(const std::string& url) {
  // Straight to the program with the address as one argument: no shell ever reads it.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  // The error comes back as the result. Zero means the opener started, not that it opened the
  // address.
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    logError("Could not start xdg-open for ", url);
    return;
  }
  // Reap the opener when it ends so it leaves no zombie; it never touches game state.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace

void Application::quit() {
  log("Application quit requested");
  if (Engine::exists()) Engine::current().requestQuit();
}

bool Application::openURL(const std::string& url) {
  if (const std::string why = whyRefused(url); !why.empty()) {
    logError("Refused to open address \"", printable(url), "\": ", why);
    return false;
  }
  log("Opening address: ", url);
  opened_.push_back(url);
  // The result stays true if the opener fails to start: it reports that the address was accepted.
  if (launch_) launch(url);
  return true;
}

std::string Application::productName() { return Settings::get("productName"); }

std::filesystem::path Application::persistentDataPath() {
  return Engine::exists() ? Engine::current().dataDir() : std::filesystem::path();
}

std::filesystem::path Application::cachePath() {
  return Engine::exists() ? Engine::current().cacheDir() : std::filesystem::path();
}

std::optional<std::filesystem::path> Application::dataFile(const std::string& name, std::string* error) {
  return fileIn(persistentDataPath(), "data", name, error);
}

std::optional<std::filesystem::path> Application::cacheFile(const std::string& name, std::string* error) {
  return fileIn(cachePath(), "cache", name, error);
}

std::optional<std::filesystem::path> Application::fileIn(const std::filesystem::path& root, const char* folder,
                                                         const std::string& name, std::string* error) {
  auto refuse = [&](const std::string& why) -> std::optional<std::filesystem::path> {
    if (error) *error = why;
    return std::nullopt;
  };
  const std::string leaves = std::string("file name leaves the ") + folder + " folder: " + printable(name);
  // Both callers pass an empty root when no engine exists, so returning here also protects the
  // Engine::current() call below.
  if (root.empty()) return refuse(std::string("no ") + folder + " folder");
  std::string rest = name;
  // "/icon.jpg" becomes "icon.jpg", while "//etc/x" becomes "/etc/x" and is refused below. Joining
  // an absolute path to root would discard root.
  if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
  if (rest.empty()) return refuse("empty file name");
  if (rest[0] == '/') return refuse(std::string("absolute path outside the ") + folder + " folder: " + printable(name));
  for (unsigned char c : rest)
    if (c < 0x20 || c == 0x7f) return refuse("control characters in file name: " + printable(name));
  const std::filesystem::path rel(rest);
  // Whole parts are compared, so "a..b" passes, but "a/../b" is refused even though it would stay
  // inside.
  for (const auto& part : rel)
    if (part == "..") return refuse(leaves);
  const std::filesystem::path full = (root / rel).lexically_normal();
  // Links inside the folder must not lead out of it either.
  std::error_code ec;
  const auto realRoot = std::filesystem::weakly_canonical(root, ec);
  const auto realFull = std::filesystem::weakly_canonical(full, ec);
  if (ec) return refuse("cannot resolve file name: " + printable(name));
  // With root /data and a link /data/out to /etc, "out/x" resolves to /etc/x, which relative to
  // the root is "../etc/x" and is refused.
  const auto inside = realFull.lexically_relative(realRoot);
  if (inside.empty() || *inside.begin() == ".." || inside == ".")
    return refuse(leaves);
  if (full.filename().empty() || std::filesystem::is_directory(full, ec))
    return refuse("file name names a folder: " + printable(name));
  // Whatever folder it is in, a file the game keeps (the store and its side files, analytics,
  // settings, logs) is never replaced by a download.
  Engine& engine = Engine::current();
  if (!engine.stateDir().empty()) engine.ownFile(engine.stateDir() / Analytics::fileName());
  if (engine.ownsFile(full)) return refuse("file name names a file the game keeps: " + printable(name));
  return full;
}

std::optional<std::vector<uint8_t>> Application::readFile(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    if (error) *error = "cannot read " + path.string() + ": " + ec.message();
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    if (error) *error = "file too large: " + path.string();
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // A file that shrank since its size was taken fails here instead of giving a short result. An
  // empty file succeeds with no bytes.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    if (error) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  return bytes;
}

bool Application::writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // A temporary of our own beside the target (never one that already exists or a link planted
  // there), renamed into place only once complete: a reader sees the old file or the new one.
  const auto temp = path.string() + ".part-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    // One call may take only part: if 4 of 10 bytes are written, the next round offers the
    // remaining 6.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Kept because close may overwrite errno before the message is built.
  const int writeErrno = errno;
  // Close can report a delayed write error, so the file counts as complete only after it succeeds.
  if (::close(fd) != 0 || done < bytes.size()) {
    std::filesystem::remove(temp, ec);
    if (error) *error = "cannot write " + path.string() + ": " + std::strerror(done < bytes.size() ? writeErrno : errno);
    return false;
  }
  // The temporary is in the target's own folder, so the rename stays on one file system and
  // replaces the old file in one step.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    if (error) *error = "cannot write " + path.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace engine
