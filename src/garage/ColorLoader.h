#pragma once
// ColorLoader: on a bus model, paints the body material with the bus's stored colour when it starts.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneComponent.h"
#include "platform/assets/Material.h"

namespace bus {

template <class T>
class ClassBuilder;
class KeyValueStore;

class ColorLoader : public SceneComponent {
 public:
  /// Entry k is colour number k.
  std::vector<Rgba> Colors;
  /// Shared by every part of the body, so all of them change.
  std::shared_ptr<Material> mat;
  /// The bus's vehicle number as decimal text.
  std::string CarID;

  void onBegin() override;

  static void describe(ClassBuilder<ColorLoader>& c);
};

/// Paints `mat` with the colour stored under `key`. Only colour numbers 0 to 7 are applied.
void applyStoredColour(const KeyValueStore& store, const std::string& key, const std::vector<Rgba>& colors,
                       Material* mat);
/// Paints `mat` with colors[id], when there is such an entry.
void paintWith(const std::vector<Rgba>& colors, int id, Material* mat);

}  // namespace bus
