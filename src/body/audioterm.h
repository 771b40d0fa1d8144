#pragma once
// audioterm: an announcement zone; the player's bus driving in plays a clip once on a source.

#include <memory>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class AudioSource;
struct AudioClip;

class audioterm : public SceneComponent {
 public:
  std::shared_ptr<AudioClip> aud;
  Ref<AudioSource> sause;

  void onZoneEnter(Collider& other) override;

  static void describe(ClassBuilder<audioterm>& c);
};

}  // namespace bus
