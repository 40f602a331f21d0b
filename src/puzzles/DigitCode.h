// What every code puzzle shares: the digit pictures (`ForNum`), the drawing of a code of
// distinct digits, the check of a code that comes back from the preference file, and putting a
// digit's picture on a place in the level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"

namespace platform {
class SceneObject;
}

// One digit picture of a code panel: the picture and the digit it shows.
struct ForNum {
  std::shared_ptr<platform::Sprite> Icon;
  int Num = 0;
};

namespace digit_code {

// Digits of the pool a code of distinct digits is drawn from, in the pool's order.
inline constexpr const char* kPool = "1234567890";
inline constexpr int kPoolSize = 10;

// `count` distinct digits drawn uniformly from the pool (at most ten; fewer than one gives "").
std::string drawDistinct(platform::Random& random, int count);
// Whether `code` is exactly `count` distinct decimal digits, as a drawn code is.
bool isDistinctCode(const std::string& code, int count);
// The picture of `digit`: the last entry of `numbers` that shows it, or null.
std::shared_ptr<platform::Sprite> pictureOf(const std::vector<ForNum>& numbers, int digit);
// Shows `picture` on the first sprite renderer of `place`, or its children; false when it has none.
bool showPicture(platform::SceneObject& place, std::shared_ptr<platform::Sprite> picture);

// The code of a panel of `digits` distinct digits: the one kept under the preference `key` when
// there is one, else a new one, kept under `key` (an empty key keeps none). The preference file
// is outside input: a kept value that is no such code is reported for `who` and replaced.
std::string storedOrNewCode(const std::string& who, int digits, const std::string& key);
// Shows digit k of `code` on places[k]; a missing place or one without a picture renderer is
// reported for `who` (the player could never read that digit).
void showCode(const std::string& who, const std::string& code, const std::vector<ForNum>& numbers,
              const std::vector<platform::SceneObject*>& places);

}  // namespace digit_code
