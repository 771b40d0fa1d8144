#pragma once
// ImageLoader: puts the first picture file of a device folder into an interface image.

#include <string>

#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Image;

class ImageLoader : public SceneComponent {
 public:
  Ref<Image> Plate;
  /// Created when missing.
  std::string path = "/mnt/sdcard/Trevalon/Plate/";

  void onBegin() override;

  static void describe(ClassBuilder<ImageLoader>& c);

 private:
  TimedRoutine load();
};

}  // namespace bus
