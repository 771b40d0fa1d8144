#pragma once
// MeshRenderer: draws its object with materials. The window backend draws a primitive mesh; the
// visibility flag is kept by the renderer pass (seen by some camera or by none).

#include <memory>
#include <vector>

#include "platform/Reflect.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Material.h"

namespace bus {

enum class PrimitiveMesh { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad };
template <>
struct EnumNames<PrimitiveMesh> {
  static constexpr const char* type = "PrimitiveMesh";
  static constexpr std::array names{"None", "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"};
};

class MeshRenderer final : public SceneComponent {
 public:
  PrimitiveMesh mesh = PrimitiveMesh::Cube;
  /// Shared with every renderer that names the same material, until instanced.
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  bool castShadows = true;

  /// The first shared material, or null.
  std::shared_ptr<Material> sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
  }
  void setSharedMaterial(std::shared_ptr<Material> m);
  /// This renderer's own copy of its first material, made on first use: changing it changes no other
  /// renderer. Null when there is no material.
  std::shared_ptr<Material> material() { return material(0); }
  /// The own copy of material `index` alone, the others left shared; null past the list or when empty.
  std::shared_ptr<Material> material(std::size_t index);
  /// Own copies of every material.
  std::vector<std::shared_ptr<Material>>& materials();
  /// Whether some camera saw it in the last rendered frame.
  bool isVisible = false;

  static void describe(ClassBuilder<MeshRenderer>& c);

 private:
  std::vector<bool> instanced_;
};

}  // namespace bus
