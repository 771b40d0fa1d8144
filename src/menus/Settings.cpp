/*
 * Connects the settings panel to the stored keys. onBegin fills the widgets from the store; after
 * that each handler writes its widget's value back. The toggle handlers start routines that wait
 * for the end of the frame, store the flag and then ask the scene's SettingsLoader to apply it
 * from the store, so the write has to come first. Quality is applied here directly, without the
 * loader.
 */
#include "menus/Settings.h"

#include <string_view>

#include "menus/SettingsLoader.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/render/RenderSettings.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Toggle.h"
#include "state/Resolutions.h"
#include "state/StoredKeys.h"

namespace bus {

namespace {

// A toggle that is not assigned counts as off.
bool isOn(const Ref<Toggle>& t) { return t && t->isOn; }

// The toggle shows the key without calling back into the panel: nothing changed yet.
void show(const Ref<Toggle>& t, const KeyValueStore& s, std::string_view key) {
  if (Toggle* toggle = t.get()) toggle->setIsOn(s.getInt(key) == keys::kYes, false);
}

void storeFlag(KeyValueStore& s, std::string_view key, bool on) { s.setInt(key, on ? keys::kYes : 0); }

}  // namespace

void Settings::describe(ClassBuilder<Settings>& c) {
  c.field("AmbientSound", &Settings::AmbientSound)
      .field("Shaft", &Settings::Shaft)
      .field("amplifyColor", &Settings::amplifyColor)
      .field("resolutionDrop", &Settings::resolutionDrop)
      .field("qualityDrop", &Settings::qualityDrop)
      .op("Set_AmbientSound", &Settings::Set_AmbientSound)
      .op("Set_Shaft", &Settings::Set_Shaft)
      .op("Set_AmplifyColor", &Settings::Set_AmplifyColor)
      .op("SetQualityLevel", &Settings::SetQualityLevel)
      .op("SetResolution", &Settings::SetResolution)
      .op("UpdateSettings", &Settings::UpdateSettings);
}

void Settings::onBegin() {
  const KeyValueStore& s = store();
  show(AmbientSound, s, keys::AmbientSound);
  show(Shaft, s, keys::Shaft);
  show(amplifyColor, s, keys::AmplifyColor);
  if (Dropdown* d = qualityDrop.get()) d->setValue(s.getInt(keys::Quality), false);
  // The store holds a height, not an option number, so it is turned back into the matching option.
  if (Dropdown* d = resolutionDrop.get()) d->setValue(optionOfHeight(s.getInt(keys::Resolution)), false);
}

SettingsLoader* Settings::loader() const { return scene().findObjectOfType<SettingsLoader>(); }

void Settings::Set_AmbientSound() { startRoutine("AmbiantSound_Save", AmbiantSound_Save()); }
void Settings::Set_Shaft() { startRoutine("Shaft_Save", Shaft_Save()); }
void Settings::Set_AmplifyColor() { startRoutine("amplifyColor_Save", amplifyColor_Save()); }

TimedRoutine Settings::AmbiantSound_Save() {
  // The toggle is read after this wait, so what gets stored is its state at the end of the frame,
  // not at the moment of the call.
  co_await endOfFrame();
  storeFlag(store(), keys::AmbientSound, isOn(AmbientSound));
  if (SettingsLoader* l = loader()) l->applySound();
}

TimedRoutine Settings::Shaft_Save() {
  co_await endOfFrame();
  storeFlag(store(), keys::Shaft, isOn(Shaft));
  UpdateSettings();
}

TimedRoutine Settings::amplifyColor_Save() {
  co_await endOfFrame();
  storeFlag(store(), keys::AmplifyColor, isOn(amplifyColor));
  UpdateSettings();
}

// Applies shafts and bloom together, since applyEffects reads both keys; a scene with no
// SettingsLoader keeps only the stored values.
void Settings::UpdateSettings() {
  if (SettingsLoader* l = loader()) l->applyEffects();
}

void Settings::SetQualityLevel() {
  const Dropdown* d = qualityDrop.get();
  if (!d) return;
  // The option number is stored unchanged as the quality level, which SettingsLoader reads again
  // when a scene starts.
  store().setInt(keys::Quality, d->value);
  rendering().setQualityLevel(d->value, false);
}

// Only stores the height and does not change the screen itself. An option with no matching screen
// mode leaves the stored height as it was.
void Settings::SetResolution() {
  const Dropdown* d = resolutionDrop.get();
  if (!d) return;
  // The follow camera sets the screen from a height, so the option's height is what is kept.
  if (auto mode = screenModeOfOption(d->value)) store().setInt(keys::Resolution, mode->height);
}

}  // namespace bus
