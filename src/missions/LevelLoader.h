#pragma once
// LevelLoader: all parking levels share one scene; this shows the layout of the stored level and
// hides the others.

#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class LevelLoader : public SceneComponent {
 public:
  /// The level layouts by level number.
  std::vector<Ref<GameObject>> Levels;

  void onBegin() override;

  static void describe(ClassBuilder<LevelLoader>& c);
};

}  // namespace bus
