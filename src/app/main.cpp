// grimhold: the game's executable.
#include <cstdio>
#include <exception>

#include "app/CommandLine.h"
#include "app/FrontEnd.h"
#include "app/HeadlessRun.h"
#include "app/SavePrinter.h"

// Returns 2 for a bad command line, 1 when a mode throws, 0 after help, and otherwise the chosen
// mode's own result.
int main(int argc, char** argv) {
  std::string error;
  auto cl = app::parseCommandLine(argc, argv, error);
  if (!cl) {
    std::fprintf(stderr, "grimhold: %s\n%s", error.c_str(), app::usage());
    return 2;
  }
  // Comes before the help branch because the help text takes the data folder.
  app::resolveDataFolder(*cl);
  if (cl->help) {
    std::fputs(app::helpText(cl->dataDir).c_str(), stdout);
    return 0;
  }
  try {
    // The order sets precedence; headless with a screenshot goes to the windowed run.
    if (!cl->checkSave.empty()) return app::runCheckSave(cl->checkSave);
    if (cl->check) return app::runCheck(*cl);
    if (cl->headless && cl->screenshot.empty()) return app::runHeadless(*cl);
    return app::runWindowed(*cl);
  } catch (const std::exception& e) {  // the engine refused to start
    std::fprintf(stderr, "grimhold: %s\n", e.what());
    return 1;
  }
}
