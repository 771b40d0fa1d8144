#pragma once
// playoneshot: a marker on some route triggers; it does nothing.

#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class playoneshot : public SceneComponent {
 public:
  static void describe(ClassBuilder<playoneshot>& c);
};

}  // namespace bus
