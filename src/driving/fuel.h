#pragma once
// fuel: mirrors the dashboard's fuel read-outs onto a second pair of texts.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;

class fuel : public SceneComponent {
 public:
  Ref<Text> solar;
  Ref<Text> solarui;
  Ref<Text> refuel;
  Ref<Text> refuelui;

  void onFrame() override;

  static void describe(ClassBuilder<fuel>& c);
};

}  // namespace bus
