/*
 * Collects named checks in a function-local list, made on first use so that static initialisation
 * order does not matter, and runs them against one error list.
 */
#include "platform/data/DataCheck.h"

#include <exception>
#include <utility>

namespace platform {

namespace {

struct Registered {
  std::string name;
  DataCheck::Run run;
};

std::vector<Registered>& registered() {
  static std::vector<Registered> checks;
  return checks;
}

}  // namespace

DataCheck::DataCheck(std::string name, Run run) { registered().push_back({std::move(name), std::move(run)}); }

void DataCheck::runAll(std::vector<LoadError>& errors) {
  for (const Registered& check : registered()) {
    try {
      check.run(errors);
    } catch (const std::exception& e) {
      // Errors the check added before it threw stay in the list.
      errors.push_back({check.name, "", "", e.what()});
    }
  }
}

}  // namespace platform
