/*
 * Fills a class registry with the platform's own components, pairing each C++ type with the name
 * that data uses for it. Bindings are later resolved through those names: reading one asks the
 * registry for its "component" string and fails if nothing is registered under it. The work is a
 * single pass over the caller's Registry, and no state is kept here.
 */
#include "platform/PlatformRegistry.h"

#include "platform/Reflect.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Blink.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/FlareLayer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Skybox.h"
#include "platform/render/SunShafts.h"
#include "platform/render/TrailRenderer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/KeyShortcut.h"
#include "platform/widgets/RawImage.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"

namespace bus {

void registerPlatform(Registry& r) {
  // The string is a lookup key and is compared exactly, so changing one breaks the bindings that
  // still spell the old name.
  r.add<Animator>("Animator");
  r.add<Blink>("Blink");
  r.add<AudioSource>("AudioSource");
  r.add<Camera>("Camera");
  r.add<Light>("Light");
  r.add<MeshRenderer>("MeshRenderer");
  r.add<TrailRenderer>("TrailRenderer");
  r.add<ParticleSystem>("ParticleSystem");
  r.add<Skybox>("Skybox");
  r.add<FlareLayer>("FlareLayer");
  r.add<SunShafts>("SunShafts");
  r.add<Bloom>("Bloom");
  r.add<Button>("Button");
  r.add<Canvas>("Canvas");
  r.add<Dropdown>("Dropdown");
  r.add<EventTrigger>("EventTrigger");
  r.add<Image>("Image");
  r.add<InputField>("InputField");
  r.add<KeyShortcut>("KeyShortcut");
  r.add<RawImage>("RawImage");
  r.add<RectTransform>("RectTransform");
  r.add<Slider>("Slider");
  r.add<Text>("Text");
  r.add<Toggle>("Toggle");
  // The order of these lines does not affect lookups, and Registry::classes sorts by name. Using a
  // name twice would not give two entries: Registry::insert lets the later declaration replace the
  // earlier one.
  r.add<RigidBody>("RigidBody");
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<PlaneCollider>("PlaneCollider");
  r.add<WheelCollider>("WheelCollider");
  r.add<ConfigurableJoint>("ConfigurableJoint");
}

}  // namespace bus
