// Base of the collectible pieces hidden in the levels (pumpkins, fish, gifts): a piece
// remembers in the preferences, under its kind's prefix and its number, that it was taken,
// and stays gone in every later run of the game.
#pragma once

#include <string>

#include "platform/core/Component.h"

class CollectiblePiece : public platform::Component {
 public:
  static constexpr int kTaken = 1;  // the stored value of a taken piece

  bool taked = false;  // level data may preset it; a stored key decides over it

  void onLevelStart() override;
  void Take();

  // "Fish_Item_7".
  std::string preferenceKey() const { return m_keyPrefix + std::to_string(pieceNumber()); }

 protected:
  explicit CollectiblePiece(std::string keyPrefix) : m_keyPrefix(std::move(keyPrefix)) {}
  virtual int pieceNumber() const = 0;

 private:
  std::string m_keyPrefix;
};
