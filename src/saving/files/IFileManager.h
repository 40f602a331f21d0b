// The file service of the newer code: text files and the save file's object graphs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "saving/nrbf/NrbfValue.h"
#include "services/IService.h"

namespace Grimhold::FileSystem {

class IFileManager : public Velmora::ServiceLocator::IService {
 public:
  virtual bool Exists(const std::string& path) = 0;
  // The file's text, or nothing (logged) when it does not exist.
  virtual std::optional<std::string> ReadAllText(const std::string& path) = 0;
  virtual bool WriteAllText(const std::string& path, const std::string& content) = 0;
  // Writes one object graph in the save file format; false (logged) when it was not written.
  virtual bool SaveFile(const std::string& path, const nrbf::Value& data) = 0;
  // The root object of the file's graph; nothing when there is no file or it is damaged (logged).
  virtual std::optional<nrbf::Value> LoadFile(const std::string& path) = 0;
  virtual std::string Combine(const std::vector<std::string>& paths) = 0;
};

}  // namespace Grimhold::FileSystem
