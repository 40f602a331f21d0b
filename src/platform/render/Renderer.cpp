/*
 * Manages the material list and replaces shared materials with private copies on demand.
 * material() and ownMaterials() both go through ownCopyAt(), which puts the copy into `materials`
 * and remembers it in m_ownInstances, so later calls return the same copy. From then on
 * sharedMaterial() returns that copy too.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/TypeRegistry.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

namespace platform {

static const Registration<Renderer> rendererType("Renderer", [](auto& t) { t.field("materials", &Renderer::materials); });

// Replaces the first pass only; later passes stay.
void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
  if (materials.empty()) materials.push_back(std::move(material));
  else materials.front() = std::move(material);
}

bool Renderer::isOwnInstance(const Material* material) const {
  return std::any_of(m_ownInstances.begin(), m_ownInstances.end(), [&](auto& m) { return m.get() == material; });
}

Material* Renderer::ownCopyAt(std::size_t index) {
  // A reference, so that assigning the copy below changes the list itself.
  std::shared_ptr<Material>& slot = materials[index];
  if (!slot) return nullptr;
  if (!isOwnInstance(slot.get())) {
    // Copies whose slot was replaced since are no longer this renderer's.
    std::erase_if(m_ownInstances, [&](auto& m) { return std::find(materials.begin(), materials.end(), m) == materials.end(); });
    slot = slot->instantiate();
    m_ownInstances.push_back(slot);
  }
  return slot.get();
}

Material* Renderer::material() { return materials.empty() ? nullptr : ownCopyAt(0); }

std::vector<Material*> Renderer::ownMaterials() {
  std::vector<Material*> out;
  // An empty slot gives a null entry, which keeps the result aligned with `materials` by index.
  for (std::size_t i = 0; i < materials.size(); ++i) out.push_back(ownCopyAt(i));
  return out;
}

void Renderer::appendMaterial(std::shared_ptr<Material> material) { materials.push_back(std::move(material)); }

// Compares pointers, so the original material is no longer found in a slot that ownCopyAt() has
// replaced.
bool Renderer::removeFirstMaterial(const Material* material) {
  auto it = std::find_if(materials.begin(), materials.end(), [&](auto& m) { return m.get() == material; });
  if (it == materials.end()) return false;
  materials.erase(it);
  return true;
}

Mat4 Renderer::worldMatrix() const { return transform().localToWorldMatrix(); }

void Renderer::onEnable() { RenderWorld::enlist(*this); }

void Renderer::onDisable() { RenderWorld::delist(*this); }

}  // namespace platform
