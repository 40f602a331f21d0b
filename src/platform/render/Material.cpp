/*
 * Reads and sets named float properties and makes copies of materials for single renderers.
 */
#include "platform/render/Material.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<Material> materialType("Material", [](auto&) {});

float Material::getFloat(std::string_view property, float fallback) const {
  auto it = m_floats.find(property);
  return it == m_floats.end() ? fallback : it->second;
}

void Material::setFloat(const std::string& property, float value) {
  if (std::isfinite(value)) m_floats[property] = value;
}

std::shared_ptr<Material> Material::instantiate() const {
  // Floats and library path are copied, but the pictures stay shared through their pointers.
  // Instantiating a copy appends the suffix again.
  auto copy = std::make_shared<Material>(*this);
  copy->name = name + std::string(kInstanceSuffix);
  return copy;
}

}  // namespace platform
