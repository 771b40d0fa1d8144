#pragma once
// light: a marker that lamp objects in the bus models carry; it does nothing.

#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class light : public SceneComponent {
 public:
  static void describe(ClassBuilder<light>& c);
};

}  // namespace bus
