/*
 * Carries each request on its own libcurl easy handle under one shared multi handle, keyed by that
 * handle in a map that also keeps the request alive. A request enters through add, which refuses
 * disallowed addresses and sets the limits; poll then advances the transfers without blocking,
 * body bytes arrive through the write callback into append, and poll turns libcurl's outcome into
 * a result. Whatever ends a request goes through finish, where the first result wins, so an abort,
 * a size overrun and libcurl's own report can meet in any order. The URL helpers below need no
 * engine, and the address check is built on some of them.
 */
#include "engine/net/web_request.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace engine {

namespace {

// Runs libcurl's process-wide setup a single time, however many request systems are constructed;
// the constructor calls it before creating the multi handle.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlHandle {
  CURLU* h = curl_url();
  ~UrlHandle() { curl_url_cleanup(h); }
  // Copies the part into a std::string and frees libcurl's buffer, so callers own nothing. A
  // missing part and a failed lookup both come back empty.
  std::string part(CURLUPart p, unsigned flags = 0) const {
    char* out = nullptr;
    if (curl_url_get(h, p, &out, flags) != CURLUE_OK || !out) return {};
    std::string s(out);
    curl_free(out);
    return s;
  }
};

// Both paths are resolved first, so ".." and symbolic links cannot hide where a file really is.
// The comparison goes by whole components: against root /data, /data/a/b gives "a/b" and passes,
// while /database gives "../database" and fails. Any filesystem error counts as not under the
// root.
bool isUnder(const std::filesystem::path& path, const std::filesystem::path& root) {
  std::error_code ec;
  const auto p = std::filesystem::weakly_canonical(path, ec);
  if (ec) return false;
  const auto r = std::filesystem::weakly_canonical(root, ec);
  if (ec || r.empty()) return false;
  auto rel = p.lexically_relative(r);
  return !rel.empty() && *rel.begin() != "..";
}

std::string tooLarge(const WebRequest& r) {
  return "Response larger than " + std::to_string(r.limits().maxBytes) + " bytes";
}

}  // namespace

// --- the request ---

size_t writeWebRequestBody(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<WebRequest*>(user);
  // Returning less than given makes libcurl stop the transfer with a write error.
  return request->append(data, size * count) ? size * count : 0;
}

// The returned request may already be done, since a refusal finishes it before this returns;
// callers should check error() rather than expect a null pointer.
std::shared_ptr<WebRequest> WebRequest::get(const std::string& url, const WebRequestLimits& limits) {
  auto request = std::make_shared<WebRequest>(url, limits);
  if (Engine::exists()) Engine::current().system<WebRequests>().add(request);
  else request->finish(Result::ConnectionError, "No engine is running to carry the request");
  return request;
}

void WebRequest::abort() { finish(Result::Aborted, "Request aborted"); }

// The first result is final and later calls change nothing. That lets poll report a transfer's end
// without checking whether append or abort ended it earlier.
void WebRequest::finish(Result r, std::string error) {
  if (isDone()) return;
  result_ = r;
  error_ = std::move(error);
  if (r != Result::Success) body_.clear();  // a failed answer's partial body is not data
}

bool WebRequest::append(const char* data, size_t size) {
  if (isDone()) return false;
  // A body of exactly maxBytes still passes. With the default 8388608, a body holding 8388000
  // bytes that receives 1000 more would reach 8389000, so the request fails and what was stored is
  // dropped.
  if (body_.size() + size > limits_.maxBytes) {
    finish(Result::ProtocolError, tooLarge(*this));
    return false;
  }
  body_.insert(body_.end(), data, data + size);
  return true;
}

// --- helpers ---

std::string urlEncode(const std::string& text, bool spaceAsPlus) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // The unsigned type keeps bytes above 127 valid for isalnum and for the table index: 0xC3 gives
  // hex[12] and hex[3], written as "%C3".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ' && spaceAsPlus) {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string resolveUrl(const std::string& base, const std::string& ref) {
  UrlHandle u;
  if (!u.h) return {};
  if (curl_url_set(u.h, CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return {};
  if (curl_url_set(u.h, CURLUPART_URL, ref.c_str(), 0) != CURLUE_OK) return {};
  return u.part(CURLUPART_URL);
}

std::string urlScheme(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = url[i];
    const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

std::string fileUrl(const std::filesystem::path& path) {
  std::string out = "file://";
  for (unsigned char c : std::filesystem::absolute(path).generic_string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') out += static_cast<char>(c);
    else out += urlEncode(std::string(1, static_cast<char>(c)));
  }
  return out;
}

// --- the system ---

struct WebRequests::Impl {
  CURLM* multi = nullptr;
  std::map<CURL*, WebRequestPtr> transfers;
  std::vector<std::filesystem::path> fileRoots;

  // The easy handle leaves the multi handle before it is destroyed, and the map entry goes last
  // because libcurl holds a raw pointer to the request that entry keeps alive.
  void remove(CURL* easy) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    transfers.erase(easy);
  }

  // Refusal reason, or empty when the address may be fetched.
  std::string refuse(const std::string& url) const {
    const std::string scheme = urlScheme(url);
    if (scheme == "http" || scheme == "https") return {};
    if (scheme != "file") return "Unsupported address: " + url;
    UrlHandle u;
    if (curl_url_set(u.h, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "Malformed address: " + url;
    const std::string host = u.part(CURLUPART_HOST);
    if (!host.empty() && host != "localhost") return "Unsupported address: " + url;
    // Decoded before the folder check, so the comparison sees the real file name and not its
    // percent-encoded form.
    const std::string path = u.part(CURLUPART_PATH, CURLU_URLDECODE);
    for (const auto& root : fileRoots)
      if (isUnder(path, root)) return {};
    return "Address outside the shipped data: " + url;
  }
};

WebRequests::WebRequests() : impl_(std::make_unique<Impl>()) {
  globalInit();
  impl_->multi = curl_multi_init();
  if (Engine::exists() && !Engine::current().contentDir().empty())
    impl_->fileRoots.push_back(Engine::current().contentDir());
}

WebRequests::~WebRequests() {
  while (!impl_->transfers.empty()) {
    auto it = impl_->transfers.begin();
    // Finished before removal, so a routine or owner still holding the request sees it done
    // instead of in progress forever.
    it->second->finish(WebRequest::Result::Aborted, "Request aborted: the engine shut down");
    impl_->remove(it->first);
  }
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void WebRequests::allowFileRoot(const std::filesystem::path& root) { impl_->fileRoots.push_back(root); }

size_t WebRequests::inFlight() const { return impl_->transfers.size(); }

// Every early exit here finishes the request, so nothing awaiting it is left hanging; only a
// transfer libcurl accepted enters the map.
void WebRequests::add(const WebRequestPtr& request) {
  if (!impl_->multi) {
    request->finish(WebRequest::Result::ConnectionError, "Web requests are not available");
    return;
  }
  if (const std::string why = impl_->refuse(request->url()); !why.empty()) {
    logError("Web request refused: ", why);
    request->finish(WebRequest::Result::ConnectionError, why);
    return;
  }
  CURL* easy = curl_easy_init();
  if (!easy) {
    request->finish(WebRequest::Result::ConnectionError, "Could not start the request");
    return;
  }
  const auto& lim = request->limits();
  curl_easy_setopt(easy, CURLOPT_URL, request->url().c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A server may send us elsewhere on the web, never onto the local disk.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, lim.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, lim.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, lim.totalTimeoutMs);
  // Stops early when the size is known up front; append enforces the same limit on bytes as they
  // arrive, for answers that don't declare a length.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(lim.maxBytes));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeWebRequestBody);
  // A raw pointer, valid because the map's shared pointer outlives the easy handle.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    request->finish(WebRequest::Result::ConnectionError, "Could not start the request");
    return;
  }
  impl_->transfers[easy] = request;
}

void WebRequests::poll() {
  if (!impl_->multi || impl_->transfers.empty()) return;
  // Requests aborted by their owners since the last poll.
  for (auto it = impl_->transfers.begin(); it != impl_->transfers.end();) {
    // Taken before remove, which erases the current entry and invalidates its iterator.
    auto next = std::next(it);
    if (it->second->isDone()) impl_->remove(it->first);
    it = next;
  }
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    // Copied out now because the message belongs to libcurl and does not survive removing the
    // handle.
    const CURLcode code = msg->data.result;
    auto it = impl_->transfers.find(easy);
    if (it == impl_->transfers.end()) continue;
    WebRequest& r = *it->second;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    r.setResponseCode(status);
    if (code == CURLE_OK) {
      // libcurl counts an HTTP error page as a completed transfer, so the status decides here.
      // File addresses report 0 and therefore succeed.
      if (status >= 400) r.finish(WebRequest::Result::ProtocolError, "HTTP " + std::to_string(status));
      else r.finish(WebRequest::Result::Success, {});
    } else if (code == CURLE_FILESIZE_EXCEEDED) {
      r.finish(WebRequest::Result::ProtocolError, tooLarge(r));
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
      r.finish(WebRequest::Result::ProtocolError, curl_easy_strerror(code));
    } else {
      r.finish(WebRequest::Result::ConnectionError, curl_easy_strerror(code));  // no-op if set by append
    }
    impl_->remove(easy);
  }
}

}  // namespace engine
