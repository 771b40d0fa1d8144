#pragma once
// colorapply: on a bus model or in a driving scene, paints the tagged parts once with the colour
// number stored under a configured key.

#include <string>
#include <vector>

#include "garage/color.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class colorapply : public SceneComponent, public PartColours {
 public:
  int colorselected = 0;
  std::vector<Ref<GameObject>> mesh;
  std::string tag;
  /// The key the colour number is read from.
  std::string getint;

  void onBegin() override;

  static void describe(ClassBuilder<colorapply>& c);
};

}  // namespace bus
