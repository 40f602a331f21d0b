/*
 * Both overloads draw from one engine, so their call order affects later results; an empty or
 * reversed range returns the minimum without drawing.
 */
#include "platform/core/Random.h"

namespace platform {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // This distribution includes both ends, so range(0, 3) yields 0, 1 or 2.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(m_engine);
}

float Random::range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  float t = std::uniform_real_distribution<float>(0.0f, 1.0f)(m_engine);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace platform
