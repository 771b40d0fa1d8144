#pragma once
// WaterScroll: slides the two textures of a water material with the game clock.

#include <string>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class MeshRenderer;

class WaterScroll : public SceneComponent {
 public:
  /// Texture widths per second.
  float scrollSpeed1 = -0.07f;
  float scrollSpeed2 = -0.07f;
  /// This object's renderer unless set.
  Ref<MeshRenderer> rend;
  std::string name1 = "_MainTex";
  std::string name2 = "_SpecTex";

  void onBegin() override;
  void onFrame() override;

  static void describe(ClassBuilder<WaterScroll>& c);
};

}  // namespace bus
