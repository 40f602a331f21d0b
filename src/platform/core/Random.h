// The one seedable random source; integer ranges include the lower bound and exclude the upper.
#pragma once

#include <cstdint>
#include <random>

namespace platform {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eedu) : m_engine(seed) {}
  void seed(std::uint64_t seed) { m_engine.seed(seed); }
  // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Uniform in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  float value01() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 m_engine;
};

}  // namespace platform
