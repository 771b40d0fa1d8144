#pragma once
// Parallax: a moving background, by sliding the main texture of this object's image.

#include "platform/Math.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class Parallax : public SceneComponent {
 public:
  /// Texture widths per second.
  float speed = 0.5f;
  float start = 0;
  Vec2 offset;

  void onFrame() override;

  static void describe(ClassBuilder<Parallax>& c);
};

}  // namespace bus
