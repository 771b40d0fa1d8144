#pragma once
// NeonColorPicker: the neon colour buttons. Stores the colour for the bus chosen under "CarID" and
// shows it on the object tagged "Neon" at once.

#include <vector>

#include "platform/Math.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class NeonColorPicker : public SceneComponent {
 public:
  /// Must equal the loaders' lists entry for entry.
  std::vector<Rgba> Colors;

  void SetColor(int id);

  static void describe(ClassBuilder<NeonColorPicker>& c);
};

}  // namespace bus
