#pragma once
// SettingsLoader: applies the stored sound and picture toggles when its scene starts, and holds the
// ambient sound and camera that the settings panel switches.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class AudioSource;
class Camera;

class SettingsLoader : public SceneComponent {
 public:
  /// The scene's ambient sound.
  Ref<AudioSource> AmbiantSound;
  /// Carries the sun-shaft and bloom effects; the main camera when left empty.
  Ref<Camera> mainCamera;

  void onBegin() override;

  /// Plays or stops the ambient sound by "AmbientSound".
  void applySound();
  /// Enables the sun-shaft and bloom effects on the camera exactly when their keys say yes.
  void applyEffects();

  static void describe(ClassBuilder<SettingsLoader>& c);
};

}  // namespace bus
