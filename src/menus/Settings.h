#pragma once
// Settings: the settings panel. Its toggles switch the ambient sound, sun shafts and bloom, its
// dropdowns pick the quality level and the screen mode; each change is stored and applied at once
// through the scene's SettingsLoader.

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Toggle;
class Dropdown;
class SettingsLoader;

class Settings : public SceneComponent {
 public:
  Ref<Toggle> AmbientSound;
  Ref<Toggle> Shaft;
  Ref<Toggle> amplifyColor;
  /// Lists the screen modes in their table's order.
  Ref<Dropdown> resolutionDrop;
  /// Option i is quality level i.
  Ref<Dropdown> qualityDrop;

  void onBegin() override;

  void Set_AmbientSound();
  void Set_Shaft();
  void Set_AmplifyColor();
  void SetQualityLevel();
  void SetResolution();
  void UpdateSettings();

  static void describe(ClassBuilder<Settings>& c);

 private:
  TimedRoutine AmbiantSound_Save();
  TimedRoutine Shaft_Save();
  TimedRoutine amplifyColor_Save();
  SettingsLoader* loader() const;
};

}  // namespace bus
