#pragma once
// A private X server for tests that open windows: Xvfb on the first free display number, killed
// when the test program ends. Installs nothing: Xvfb must be on the machine (test.sh sees to it).
#include <string>

namespace test {

class Xvfb {
 public:
  // Starts (once per program) and points DISPLAY at it. False with the reason when it cannot.
  static bool ensure(std::string& error);
  static std::string display();
  static void stop();
};

}  // namespace test
