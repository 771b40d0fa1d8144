#pragma once
// ColorPickercpk: the body paint buttons. Stores the colour for the bus chosen under "CarID" and
// shows it on the bus on show at once.

#include <vector>

#include "platform/Math.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class ColorPickercpk : public SceneComponent {
 public:
  /// Must equal the loaders' lists entry for entry.
  std::vector<Rgba> Colors;

  void SetColor(int id);

  static void describe(ClassBuilder<ColorPickercpk>& c);
};

}  // namespace bus
