/*
 * Keeps a lock's pictures and its number in step: the loop that puts a digit on a place also
 * appends it to `PinCode`. `RandomSprite` draws the digits itself, while `ShowCode` takes them
 * from the caller's text. Both check every place before touching the first, so a refusal changes
 * no picture; `canDraw` logs its reason, `canShow` just answers false.
 */
#include "puzzles/GenerateSpriteCode.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<GenerateSpriteCode> generateSpriteCodeType("GenerateSpriteCode", [](auto& t) {
  t.field("spriteArray", &GenerateSpriteCode::spriteArray);
  t.field("renderArray", &GenerateSpriteCode::renderArray);
  t.field("PinCode", &GenerateSpriteCode::PinCode);
  t.operation("RandomSprite", &GenerateSpriteCode::RandomSprite);
});

bool GenerateSpriteCode::canDraw() const {
  auto refuse = [this](const std::string& why) {
    engine().log().error(describe() + ": no code drawn: " + why);
    return false;
  };
  if (spriteArray.size() < 2)
    return refuse("it needs the pictures of 0 and at least one other digit, and has " +
                  std::to_string(spriteArray.size()));
  if (renderArray.empty()) return refuse("it has no places to show the code");
  // Nine digits reach at most 999999999, which a 32-bit int holds; ten could pass 2147483647.
  if (renderArray.size() > static_cast<std::size_t>(kMaxPlaces))
    return refuse("it has " + std::to_string(renderArray.size()) + " places, more than the " +
                  std::to_string(kMaxPlaces) + " digits a code can have");
  for (std::size_t k = 0; k < renderArray.size(); ++k)
    if (!renderArray[k]) return refuse("place " + std::to_string(k + 1) + " is missing");
  return true;
}

void GenerateSpriteCode::RandomSprite() {
  // Each draw is a code of its own: carrying on from an earlier one would overflow.
  PinCode = 0;
  if (!canDraw()) return;
  // Pictures past the tenth show no digit.
  const int digits = std::min(static_cast<int>(spriteArray.size()), kDigitCount);
  for (const auto& place : renderArray) {
    // Digit 0 is never drawn: a code starting with it would lose that digit as a number.
    const int digit = engine().random().range(1, digits);
    place->sprite = spriteArray[digit];
    // Moves the earlier digits one position left: drawing 4, 7 and 2 gives 4, 47, then 472, in the
    // order of `renderArray`.
    PinCode = PinCode * 10 + digit;
  }
}

bool GenerateSpriteCode::canShow(const std::string& code) const {
  const std::size_t digits = std::min(spriteArray.size(), static_cast<std::size_t>(kDigitCount));
  if (code.empty() || code.size() != renderArray.size() || code.size() > static_cast<std::size_t>(kMaxPlaces))
    return false;
  for (std::size_t k = 0; k < code.size(); ++k) {
    if (!renderArray[k] || code[k] < '0' || code[k] > '9') return false;
    // With six pictures only 0 to 5 can be shown: "305" passes, "306" does not.
    if (static_cast<std::size_t>(code[k] - '0') >= digits) return false;
  }
  return true;
}

bool GenerateSpriteCode::ShowCode(const std::string& code) {
  if (!canShow(code)) return false;
  // Reset only after the check, so a refused code leaves the earlier number and pictures matching.
  PinCode = 0;
  for (std::size_t k = 0; k < code.size(); ++k) {
    const int digit = code[k] - '0';
    renderArray[k]->sprite = spriteArray[static_cast<std::size_t>(digit)];
    PinCode = PinCode * 10 + digit;
  }
  return true;
}
