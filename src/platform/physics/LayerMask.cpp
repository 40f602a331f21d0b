/*
 * Turns lists of included and excluded layers into one 32-bit mask, bit i standing for layer i,
 * and names the layers for the type registry. The lists remain the stored form; bits() folds them
 * anew on each call, and contains() and equality rest on it.
 */
#include "platform/physics/LayerMask.h"

#include <string>
#include <utility>

#include "platform/core/TypeRegistry.h"

namespace platform {

static const EnumRegistration<Layer> layerNames("Layer", [] {
  std::vector<std::pair<std::string, Layer>> names;
  for (int i = 0; i < LayerMask::kLayerCount; ++i) names.emplace_back(std::to_string(i), static_cast<Layer>(i));
  return names;
}());

static const Registration<LayerMask> layerMaskType("LayerMask", [](auto& t) {
  t.field("include", &LayerMask::include);
  t.field("exclude", &LayerMask::exclude);
});

static bool isLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

// Duplicates set the same bit again. Numbers outside 0 to 31 are skipped, since shifting by them
// would be undefined.
static std::uint32_t bitsOf(const std::vector<Layer>& layers) {
  std::uint32_t bits = 0;
  for (Layer layer : layers)
    if (int i = static_cast<int>(layer); isLayer(i)) bits |= 1u << i;
  return bits;
}

static std::vector<Layer> layersOf(std::initializer_list<int> layers) {
  std::vector<Layer> out;
  for (int layer : layers) out.push_back(static_cast<Layer>(layer));
  return out;
}

LayerMask LayerMask::except(std::initializer_list<int> layers) {
  LayerMask mask;
  mask.exclude = layersOf(layers);
  return mask;
}

LayerMask LayerMask::only(std::initializer_list<int> layers) {
  LayerMask mask;
  mask.include = layersOf(layers);
  // An empty include list reads as every layer, so "only none" excludes them all instead.
  if (mask.include.empty())
    for (int i = 0; i < kLayerCount; ++i) mask.exclude.push_back(static_cast<Layer>(i));
  return mask;
}

std::uint32_t LayerMask::bits() const {
  const std::uint32_t included = include.empty() ? ~0u : bitsOf(include);
  // Exclusion wins: include {2, 4} gives 20, exclude {4} clears 16, and 4 remains, which is layer
  // 2 alone.
  return included & ~bitsOf(exclude);
}

// The range test must come first to guard the shift.
bool LayerMask::contains(int layer) const { return isLayer(layer) && (bits() & (1u << layer)) != 0; }

}  // namespace platform
