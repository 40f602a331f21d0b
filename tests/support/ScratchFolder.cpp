/*
 * Ties a uniquely named temporary folder to the lifetime of an object.
 */
#include "support/ScratchFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view purpose) {
  std::string pattern = (fs::temp_directory_path() / ("grimhold-" + std::string(purpose) + "-XXXXXX")).string();
  // mkdtemp writes the chosen name over the X's, so pattern holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder from " + pattern);
  m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code form is used because a destructor must not throw.
  fs::remove_all(m_path, ignored);
}

}  // namespace testing_support
