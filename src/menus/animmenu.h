#pragma once
// animmenu: kept so that the scenes that carry it load; it does nothing.

#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class animmenu : public SceneComponent {
 public:
  static void describe(ClassBuilder<animmenu>& c);
};

}  // namespace bus
