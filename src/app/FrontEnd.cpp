#include "app/FrontEnd.h"

#include <cstdio>

#include "app/HeadlessRun.h"

namespace app {

// Until the window front end lands, a windowed start runs the level headless.
int runWindowed(const CommandLine& cl) {
  std::fprintf(stderr, "No window front end in this build; running headless\n");
  return runHeadless(cl);
}

}  // namespace app
