#pragma once
// A real HTTP server on loopback for tests of web requests: fixed answers by path, a hit count
// and the list of every request target, in arrival order. Runs on its own thread.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace test {

class HttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    int delayMs = 0;       // the answer waits this long (a slow server)
    std::string location;  // sent as Location (redirects)
  };

  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;

  // Paths without the query; an unknown path answers 404.
  void serve(const std::string& path, Reply reply);
  void serve(const std::string& path, std::string body, std::string contentType = "text/plain");
  void remove(const std::string& path);

  // "http://127.0.0.1:<port>" + path.
  std::string url(const std::string& path) const;
  int port() const { return port_; }

  int hits(const std::string& path) const;
  int totalHits() const;
  // Every request target (path and query) so far.
  std::vector<std::string> targets() const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::map<std::string, Reply> replies_;
  std::map<std::string, int> hits_;
  std::vector<std::string> targets_;
};

}  // namespace test
