#pragma once
// NeonColorLoader: on a bus model's neon object, colours the neon material with the bus's stored neon
// colour when it starts.

#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Material.h"

namespace bus {

template <class T>
class ClassBuilder;

class NeonColorLoader : public SceneComponent {
 public:
  /// Entry k is colour number k.
  std::vector<Rgba> Colors;
  std::shared_ptr<Material> mat;
  /// The bus's vehicle number as decimal text.
  std::string CarID;

  void onBegin() override;

  static void describe(ClassBuilder<NeonColorLoader>& c);
};

}  // namespace bus
