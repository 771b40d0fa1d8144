#pragma once
// SettingsLoader: applies the stored sound and picture toggles, the quality level and the sun's
// shadows when its scene starts, and holds the ambient sound and camera that the settings panel
// switches.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class AudioSource;
class Camera;
class Light;

class SettingsLoader : public SceneComponent {
 public:
  /// The scene's ambient sound.
  Ref<AudioSource> AmbiantSound;
  /// Carries the sun-shaft and bloom effects; the main camera when left empty.
  Ref<Camera> mainCamera;
  /// Casts the shadows the stored "shadow" asks for; the scene's first directional light when left
  /// empty.
  Ref<Light> sun;

  void onBegin() override;

  /// Plays or stops the ambient sound by "AmbientSound".
  void applySound();
  /// Enables the sun-shaft and bloom effects on the camera exactly when their keys say yes.
  void applyEffects();
  /// Switches to the stored "Quality" level and gives the sun the stored "shadow" row; an unset or
  /// unknown "shadow" leaves the sun as its scene set it.
  void applyPicture();

  static void describe(ClassBuilder<SettingsLoader>& c);
};

}  // namespace bus
