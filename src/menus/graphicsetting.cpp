/*
 * Puts the stored quality and shadow values on two sliders at start, then turns the slider
 * positions back into render settings on each frame and stores them. One table of shadow rows
 * serves both the frame loop and applyShadow, which is static and so works without a panel.
 */
#include "menus/graphicsetting.h"

#include <array>
#include <optional>

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/widgets/Slider.h"
#include "state/StoredKeys.h"

namespace bus {

namespace {

struct ShadowMode {
  float slider;
  LightShadows shadows;
  std::optional<ShadowResolution> resolution;  // none: left as it is
};

// Rows are matched by exact equality: 3 gives hard shadows at medium resolution, while 2.5 matches
// no row and changes nothing.
constexpr std::array<ShadowMode, 5> kShadowModes{{
    {1, LightShadows::None, std::nullopt},
    {2, LightShadows::Hard, ShadowResolution::Low},
    {3, LightShadows::Hard, ShadowResolution::Medium},
    {4, LightShadows::Hard, ShadowResolution::High},
    {5, LightShadows::Hard, ShadowResolution::VeryHigh},
}};

void showStored(const Ref<Slider>& s, float value) {
  if (Slider* slider = s.get()) slider->setValue(value, false);
}

}  // namespace

void graphicsetting::describe(ClassBuilder<graphicsetting>& c) {
  c.field("sun", &graphicsetting::sun)
      .field("graphic", &graphicsetting::graphic)
      .field("shadow", &graphicsetting::shadow)
      .field("_graphic", &graphicsetting::_graphic)
      .field("_shadow", &graphicsetting::_shadow);
}

void graphicsetting::onBegin() {
  showStored(graphic, store().getFloat(keys::Graphic));
  showStored(shadow, store().getFloat(keys::Shadow));
}

bool graphicsetting::applyShadow(Light& light, float value) {
  for (const ShadowMode& m : kShadowModes) {
    if (value != m.slider) continue;
    light.shadows = m.shadows;
    if (m.resolution) light.shadowResolution = *m.resolution;
    return true;
  }
  return false;
}

void graphicsetting::onFrame() {
  KeyValueStore& s = store();
  if (const Slider* slider = shadow.get()) {
    for (const ShadowMode& m : kShadowModes) {
      if (slider->value != m.slider) continue;
      // A missing sun skips just the light; the chosen row is still stored.
      if (Light* light = sun.get()) applyShadow(*light, m.slider);
      s.setFloat(keys::Shadow, m.slider);
      _shadow = m.slider;
    }
  }
  if (const Slider* slider = graphic.get()) {
    for (int level = 0; level < 3; ++level) {
      const float value = static_cast<float>(level + 1);
      if (slider->value != value) continue;
      rendering().setQualityLevel(level, true);
      // Stores the slider position rather than the level, so onBegin can put it straight back:
      // position 3 sets level 2 and stores 3.
      s.setFloat(keys::Graphic, value);
      _graphic = value;
    }
  }
}

}  // namespace bus
