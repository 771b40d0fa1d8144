#include "menus/SettingsLoader.h"

#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/MainCamera.h"
#include "platform/render/SunShafts.h"
#include "state/StoredKeys.h"

namespace bus {

void SettingsLoader::describe(ClassBuilder<SettingsLoader>& c) {
  c.field("AmbiantSound", &SettingsLoader::AmbiantSound).field("mainCamera", &SettingsLoader::mainCamera);
}

void SettingsLoader::onBegin() {
  applySound();
  if (!mainCamera) mainCamera = findMainCamera(scene());
  applyEffects();
}

void SettingsLoader::applySound() {
  AudioSource* sound = AmbiantSound.get();
  if (!sound) return;
  if (store().getInt(keys::AmbientSound) == keys::kYes)
    sound->Play();
  else
    sound->Stop();
}

void SettingsLoader::applyEffects() {
  Camera* camera = mainCamera.get();
  if (!camera) return;
  const KeyValueStore& s = store();
  if (auto* shafts = camera->gameObject().getComponent<SunShafts>())
    shafts->setEnabled(s.getInt(keys::Shaft) == keys::kYes);
  if (auto* bloom = camera->gameObject().getComponent<Bloom>())
    bloom->setEnabled(s.getInt(keys::AmplifyColor) == keys::kYes);
}

}  // namespace bus
