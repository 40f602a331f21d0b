// The code generator of a code lock: when created it draws one digit from 1 to 9 for each of its
// places in the level (digits may repeat; 0 never appears, so the code reads the same as a
// number) and shows that digit's picture there. `spriteArray[k]` is the picture of digit k.
// A lock whose code comes from elsewhere (kept from an earlier load, fixed in the level data)
// has it shown instead, so the pictures always tell the code the lock takes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

class GenerateSpriteCode : public platform::Component {
 public:
  // More places than this would not fit `PinCode`.
  static constexpr int kMaxPlaces = 9;
  static constexpr int kDigitCount = 10;

  // Level data
  std::vector<std::shared_ptr<platform::Sprite>> spriteArray;
  std::vector<platform::Ref<platform::SpriteRenderer>> renderArray;  // in code order

  // Working state: the code as a number, 0 until one is drawn.
  int PinCode = 0;

  // Draws a new code; a generator that cannot make one (fewer than two pictures, no places,
  // more than nine, or a place that is missing) reports why and leaves PinCode 0.
  void RandomSprite();
  // Whether `code` is one digit per place, each with a picture (0 included: its picture exists).
  bool canShow(const std::string& code) const;
  // Shows `code` on the places and makes it `PinCode`; false, showing nothing, when it cannot.
  bool ShowCode(const std::string& code);

  void onCreate() override { RandomSprite(); }

 private:
  bool canDraw() const;
};
