/*
 * Draws, checks and displays codes of distinct digits. A code enters through `storedOrNewCode`,
 * from the preferences or from a fresh draw, and travels as a plain string; `showCode` then turns
 * each character into a number and looks up its picture in the caller's list. No state is held
 * between calls: what lasts is the preference written for a new code and the pictures set on the
 * places. Problems are logged and the work goes on.
 */
#include "puzzles/DigitCode.h"

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/PreferenceStore.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

static const Registration<ForNum> forNumType("ForNum", [](auto& t) {
  t.field("Icon", &ForNum::Icon);
  t.field("Num", &ForNum::Num);
});

namespace digit_code {

std::string drawDistinct(Random& random, int count) {
  std::string pool = kPool;
  std::string code;
  for (int k = 0; k < count && !pool.empty(); ++k) {
    const int at = random.range(0, static_cast<int>(pool.size()));
    code += pool[at];
    // Taking the drawn character out keeps the digits distinct: if index 2 takes '3' from
    // "1234567890", the next draw chooses among the nine left in "124567890".
    pool.erase(at, 1);
  }
  return code;
}

bool isDistinctCode(const std::string& code, int count) {
  if (static_cast<int>(code.size()) != count) return false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] < '0' || code[i] > '9') return false;
    // Searches only the digits before this one: in "4274" the last 4 is found in "427", so the
    // code is refused.
    if (std::string_view(code).substr(0, i).find(code[i]) != std::string_view::npos) return false;
  }
  return true;
}

std::shared_ptr<Sprite> pictureOf(const std::vector<ForNum>& numbers, int digit) {
  std::shared_ptr<Sprite> found;
  for (const ForNum& n : numbers)
    if (n.Num == digit) found = n.Icon;
  return found;
}

bool showPicture(SceneObject& place, std::shared_ptr<Sprite> picture) {
  auto* renderer = place.getComponentInChildren<SpriteRenderer>(true);
  if (!renderer) return false;
  renderer->sprite = std::move(picture);
  return true;
}

std::string storedOrNewCode(const std::string& who, int digits, const std::string& key) {
  PreferenceStore& prefs = engine().preferences();
  if (!key.empty()) {
    std::string stored = prefs.getString(key);
    if (isDistinctCode(stored, digits)) return stored;
    // An empty value counts as nothing kept, so the new code is drawn without an error.
    if (!stored.empty())
      engine().log().error(who + ": the code kept in \"" + key + "\" is not " + std::to_string(digits) +
                           " distinct digits; a new code is drawn");
  }
  std::string code = drawDistinct(engine().random(), digits);
  if (!key.empty()) prefs.setString(key, code);
  return code;
}

void showCode(const std::string& who, const std::string& code, const std::vector<ForNum>& numbers,
              const std::vector<SceneObject*>& places) {
  for (std::size_t k = 0; k < code.size(); ++k) {
    SceneObject* place = k < places.size() ? places[k] : nullptr;
    if (!place) {
      engine().log().error(who + ": no place shows digit " + std::to_string(k + 1) + " of the code");
      continue;
    }
    if (!showPicture(*place, pictureOf(numbers, code[k] - '0')))
      engine().log().error(who + ": place " + std::to_string(k + 1) + " (" + place->path() +
                           ") has no picture renderer");
  }
}

}  // namespace digit_code
