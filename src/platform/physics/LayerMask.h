// Which of the 32 object layers a physics query looks at. Level data writes a mask as a record:
// {"exclude": [2]} is every layer but 2, {"include": [2, 4, 5]} only those, {} every layer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace platform {

// A layer number from 0 to 31; its own type so that level data naming layer 40 is refused.
enum class Layer : int {};

struct LayerMask {
  static constexpr int kLayerCount = 32;

  // Empty: start from every layer.
  std::vector<Layer> include;
  // Taken away from the included layers.
  std::vector<Layer> exclude;

  static LayerMask everything() { return {}; }
  static LayerMask except(std::initializer_list<int> layers);
  static LayerMask only(std::initializer_list<int> layers);

  std::uint32_t bits() const;
  bool contains(int layer) const;
  bool operator==(const LayerMask& other) const { return bits() == other.bits(); }
};

}  // namespace platform
