#pragma once
// PlateLoader: puts a picture file from the device's plate folder on the number plates of a bus.

#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;

class PlateLoader : public SceneComponent {
 public:
  /// Objects whose renderer's material receives the picture.
  Ref<GameObject> target1;
  Ref<GameObject> target2;
  /// Number of the file in the folder listing.
  int FileIndex = 0;
  /// Not created when missing.
  std::string path = "/mnt/sdcard/Trevalon/Plate/";

  void onBegin() override;

  static void describe(ClassBuilder<PlateLoader>& c);

 private:
  TimedRoutine load();
};

}  // namespace bus
