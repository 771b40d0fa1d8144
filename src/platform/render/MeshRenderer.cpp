/*
 * Swaps shared materials for private copies when they are asked for. instanced_ runs parallel to
 * sharedMaterials and marks the slots that already hold a copy, so a second request returns the
 * same one.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/Reflect.h"

namespace bus {

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials[0] = std::move(m);
  // The new material is shared again, so the next material() must copy it, or edits would reach
  // other renderers.
  if (!instanced_.empty()) instanced_[0] = false;
}

std::shared_ptr<Material> MeshRenderer::material(std::size_t index) {
  if (index >= sharedMaterials.size() || !sharedMaterials[index]) return nullptr;
  // The list is public and may have grown since; added slots start as shared.
  instanced_.resize(sharedMaterials.size(), false);
  if (!instanced_[index]) {
    auto copy = std::make_shared<Material>(*sharedMaterials[index]);
    copy->name += " (Instance)";
    sharedMaterials[index] = std::move(copy);
    instanced_[index] = true;
  }
  return sharedMaterials[index];
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  for (std::size_t i = 0; i < sharedMaterials.size(); ++i) material(i);
  return sharedMaterials;
}

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
  c.field("mesh", &MeshRenderer::mesh)
      .field("materials", &MeshRenderer::sharedMaterials)
      .field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace bus
