#include "platform/render/MeshRenderer.h"

#include "platform/Reflect.h"

namespace bus {

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials[0] = std::move(m);
  if (!instanced_.empty()) instanced_[0] = false;
}

std::shared_ptr<Material> MeshRenderer::material() {
  if (sharedMaterials.empty() || !sharedMaterials[0]) return nullptr;
  return materials()[0];
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  instanced_.resize(sharedMaterials.size(), false);
  for (std::size_t i = 0; i < sharedMaterials.size(); ++i) {
    if (instanced_[i] || !sharedMaterials[i]) continue;
    auto copy = std::make_shared<Material>(*sharedMaterials[i]);
    copy->name += " (Instance)";
    sharedMaterials[i] = std::move(copy);
    instanced_[i] = true;
  }
  return sharedMaterials;
}

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
  c.field("mesh", &MeshRenderer::mesh)
      .field("materials", &MeshRenderer::sharedMaterials)
      .field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace bus
