#include "tests/app/xvfb.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace test {
namespace {
pid_t g_pid = -1;
std::string g_display;

bool taken(int n) {
  return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
         std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock");
}

std::string findXvfb() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const std::string p = std::string(dir) + "/Xvfb";
    if (::access(p.c_str(), X_OK) == 0) return p;
  }
  return "";
}

struct StopAtExit {
  ~StopAtExit() { Xvfb::stop(); }
} g_stopAtExit;
}  // namespace

bool Xvfb::ensure(std::string& error) {
  if (g_pid > 0) return true;
  // Mesa's software renderer starts a rasterizer thread per core (15 here, in every test process
  // and every game it starts) and tears them all down as the window closes, right before the
  // leak checker's exit-time scan stops the world with ptrace. On a busy machine some of those
  // threads are still on their way out when the tracer attaches, and the tracer faults ("Tracer
  // caught signal 11"): the leak check itself crashed, no leak was found. Drawing in the calling
  // thread leaves no such threads; leaks are still checked in full. (A developer's own value wins.)
  // The tracer also faulted on a bogus dynamic TLS record; test.sh's ASAN_OPTIONS see to that.
  ::setenv("LP_NUM_THREADS", "0", 0);
  const std::string binary = findXvfb();
  if (binary.empty()) {
    error = "Xvfb is not installed (test.sh installs it)";
    return false;
  }
  // Several test programs may start servers at once: try numbers until one comes up.
  for (int n = 90 + static_cast<int>(::getpid() % 100); n < 400; ++n) {
    if (taken(n)) continue;
    const std::string display = ":" + std::to_string(n);
    std::vector<std::string> args = {binary, display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                                     "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
      error = "cannot start Xvfb";
      return false;
    }
    if (pid == 0) {
      // The server goes with the test even when the test dies.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    for (int wait = 0; wait < 100; ++wait) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;  // lost the race for this number
        break;
      }
      if (std::filesystem::exists(socket)) {
        g_pid = pid;
        g_display = display;
        ::setenv("DISPLAY", display.c_str(), 1);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
  error = "no free display number for Xvfb";
  return false;
}

std::string Xvfb::display() { return g_display; }

void Xvfb::stop() {
  if (g_pid <= 0) return;
  ::kill(g_pid, SIGTERM);
  ::waitpid(g_pid, nullptr, 0);
  g_pid = -1;
}

}  // namespace test
