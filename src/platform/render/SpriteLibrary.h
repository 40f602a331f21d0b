// The engine's loaded sprites by resource path, so that every image naming the same picture
// shares one copy of its pixels. Files are PNG or JPEG under data/resources.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"

namespace platform {

class SpriteLibrary : public Subsystem {
 public:
  // Null, with an error naming the path, when the file is missing or cannot be decoded.
  std::shared_ptr<Sprite> load(const std::string& path);

 private:
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> m_loaded;
};

}  // namespace platform
