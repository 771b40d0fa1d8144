/*
 * Applies the stored settings to the scene's sound, camera effects, quality level and sun shadow.
 * onBegin does all of it once, and the Settings panel calls applySound or applyEffects again after
 * it has stored a change. Both read the store afresh, so they take no arguments.
 */
#include "menus/SettingsLoader.h"

#include "menus/graphicsetting.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MainCamera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SunShafts.h"
#include "state/StoredKeys.h"

namespace bus {

void SettingsLoader::describe(ClassBuilder<SettingsLoader>& c) {
  c.field("AmbiantSound", &SettingsLoader::AmbiantSound)
      .field("mainCamera", &SettingsLoader::mainCamera)
      .field("sun", &SettingsLoader::sun);
}

void SettingsLoader::onBegin() {
  applySound();
  // A camera set in the scene is kept. The search must come before applyEffects, which returns at
  // once without a camera.
  if (!mainCamera) mainCamera = findMainCamera(scene());
  applyEffects();
  if (!sun)
    for (Light* l : scene().findObjectsOfType<Light>())
      if (!sun && l->type == LightType::Directional) sun = *l;
  // Runs after the search for a sun, as the shadow setting needs the light; the first directional
  // light found is taken.
  applyPicture();
}

void SettingsLoader::applyPicture() {
  const KeyValueStore& s = store();
  // The choice is the player's, so each scene starts with it rather than the panel's next visit.
  rendering().setQualityLevel(s.getInt(keys::Quality), false);
  if (Light* light = sun.get()) graphicsetting::applyShadow(*light, s.getFloat(keys::Shadow));
}

void SettingsLoader::applySound() {
  AudioSource* sound = AmbiantSound.get();
  if (!sound) return;
  // Any stored value other than kYes stops the sound.
  if (store().getInt(keys::AmbientSound) == keys::kYes)
    sound->Play();
  else
    sound->Stop();
}

void SettingsLoader::applyEffects() {
  Camera* camera = mainCamera.get();
  if (!camera) return;
  const KeyValueStore& s = store();
  // Shafts and bloom are each optional on the camera; a missing one is passed over.
  if (auto* shafts = camera->gameObject().getComponent<SunShafts>())
    shafts->setEnabled(s.getInt(keys::Shaft) == keys::kYes);
  if (auto* bloom = camera->gameObject().getComponent<Bloom>())
    bloom->setEnabled(s.getInt(keys::AmplifyColor) == keys::kYes);
}

}  // namespace bus
