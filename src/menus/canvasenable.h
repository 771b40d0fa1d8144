#pragma once
// canvasenable: kept so that the scenes that carry it load; it does nothing.

#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class canvasenable : public SceneComponent {
 public:
  static void describe(ClassBuilder<canvasenable>& c);
};

}  // namespace bus
