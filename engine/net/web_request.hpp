#pragma once
// Asynchronous web requests: GET of text or bytes on libcurl's multi interface, driven by the
// frame loop's poll phase, so no thread ever reaches game code.
//
//   auto request = engine::WebRequest::get(url);
//   co_await request;                        // from a routine; resumes the frame after it ends
//   if (request->error().empty()) use(request->text());
//
// Failures never throw: they end the request with an error text.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/process_statics.hpp"

namespace engine {

struct WebRequestLimits {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  size_t maxBytes = 8u << 20;  // a body larger than this fails the request
  long maxRedirects = 5;
};

class WebRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, Aborted };

  // Starts a GET at once. Addresses: http, https, and file addresses under the engine's content
  // folder (the shipped demo data); anything else fails with an error. Needs a live Engine.
  static std::shared_ptr<WebRequest> get(const std::string& url, const WebRequestLimits& limits = defaultLimits());
  // What get() uses when not told; tests shrink the timeouts.
  static WebRequestLimits& defaultLimits() { return defaultLimits_; }

  const std::string& url() const { return url_; }
  bool isDone() const { return result_ != Result::InProgress; }
  Result result() const { return result_; }
  // Empty on success; otherwise why the request failed ("HTTP 404", "Timeout was reached", ...).
  const std::string& error() const { return error_; }
  // The HTTP status of the last response (0 before an answer, and for file addresses).
  long responseCode() const { return responseCode_; }
  const std::vector<uint8_t>& data() const { return body_; }
  std::string text() const { return std::string(body_.begin(), body_.end()); }
  // Ends the request now with result Aborted; no effect once done.
  void abort();

  const WebRequestLimits& limits() const { return limits_; }

  WebRequest(std::string url, WebRequestLimits limits) : url_(std::move(url)), limits_(limits) {}

 private:
  friend class WebRequests;
  friend size_t writeWebRequestBody(char*, size_t, size_t, void*);
  void finish(Result r, std::string error);
  void setResponseCode(long code) { responseCode_ = code; }
  bool append(const char* data, size_t size);

  inline static WebRequestLimits defaultLimits_;
  static inline const auto statics_ = engine::ProcessStatics::keep(defaultLimits_);
  std::string url_;
  WebRequestLimits limits_;
  Result result_ = Result::InProgress;
  std::string error_;
  long responseCode_ = 0;
  std::vector<uint8_t> body_;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

// co_await request: the routine resumes in the routine phase after the request has finished.
inline detail::WaitAwaiter operator co_await(const WebRequestPtr& request) {
  if (!request) return waitUntil([] { return true; });
  return waitUntil([request] { return request->isDone(); });
}

// Percent-encoding for query values: letters, digits and "-._~" stay, everything else becomes
// %XX of its UTF-8 bytes; with spaceAsPlus a space becomes "+" (the form style).
std::string urlEncode(const std::string& text, bool spaceAsPlus = false);
// ref resolved against base as a browser would (a relative "icons/a.png" next to the document);
// an absolute ref is returned as it is. Empty when either cannot be parsed.
std::string resolveUrl(const std::string& base, const std::string& ref);
// "http", "https", "mailto" ... in lower case, or empty when the text has no valid scheme.
std::string urlScheme(const std::string& url);
// file:// address of a local path.
std::string fileUrl(const std::filesystem::path& path);

// The engine system that runs the transfers; created by the first request.
class WebRequests : public System {
 public:
  WebRequests();
  ~WebRequests() override;
  void poll() override;
  void add(const WebRequestPtr& request);
  size_t inFlight() const;
  // file addresses are served from these folders only (the content folder by default).
  void allowFileRoot(const std::filesystem::path& root);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
