// Draws the mesh shape of its object with a list of materials; game code switches it on and
// off, swaps materials, sets "_On" on shared materials and appends a highlight material.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

class Renderer : public Component {
 public:
  // The shared materials as level data names them; drawn in order, one pass each.
  std::vector<std::shared_ptr<Material>> materials;

  // The first material, shared with every renderer that uses it; null when there is none.
  std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
  void setSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own copy of its first material, made on first access and named
  // "<name> (Instance)"; null when there is no material.
  Material* material();
  // Own copies of every material.
  std::vector<Material*> ownMaterials();

  // Adds a pass drawn with `material`; removes the first pass that uses it.
  void appendMaterial(std::shared_ptr<Material> material);
  bool removeFirstMaterial(const Material* material);

  // Drawn this frame: enabled, on an active object.
  bool visible() const { return isActiveAndEnabled(); }
  Mat4 worldMatrix() const;

  // Registers with the render world while enabled; a subclass that overrides these calls them.
  void onEnable() override;
  void onDisable() override;

 private:
  bool isOwnInstance(const Material* material) const;
  Material* ownCopyAt(std::size_t index);

  std::vector<std::shared_ptr<Material>> m_ownInstances;
};

}  // namespace platform
