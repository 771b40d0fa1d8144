#pragma once
// TriggerFrontBack: the volume that must hold the vehicle's front end, or its back end.

#include <array>

#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"

namespace bus {

class ParkingManager;

enum class TriggerType : int { Front = 0, Back = 1 };
template <>
struct EnumNames<TriggerType> {
  static constexpr const char* type = "TriggerType";
  static constexpr std::array names{"Front", "Back"};
};

class TriggerFrontBack : public SceneComponent {
 public:
  Ref<ParkingManager> manager;
  TriggerType triggerType = TriggerType::Front;

  void onZoneEnter(Collider& other) override;
  void onZoneExit(Collider& other) override;

  static void describe(ClassBuilder<TriggerFrontBack>& c);

 private:
  void mark(Collider& other, bool inside);
};

}  // namespace bus
