#pragma once
// BusRide: the riders aboard the player's bus on a drive. The stops board riders and let them off
// through it; each rider leaving pays the fare into the balance at once, and the fares of one stop
// add up on the screen as "+Rp. N" for a moment.

#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/assets/AudioClip.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class AudioSource;

class BusRide : public SceneComponent {
 public:
  /// Riders on the bus.
  int aboard = 0;
  /// More riders than this wait at the stop.
  int seats = 30;
  /// Rupiah taken in fares on this drive.
  int earned = 0;
  /// The stored key of the balance the fares go to.
  std::string moneyKey = "rp";
  /// Shows `aboard`.
  Ref<Text> aboardText;
  /// Shows the fares just paid, "+Rp. 750"; its object is shown while they count up.
  Ref<Text> fareText;
  /// Seconds the fare stays on the screen after the last rider paid.
  float fareSeconds = 3;
  /// Plays `fareClip` once for each fare.
  Ref<AudioSource> fareSound;
  std::shared_ptr<AudioClip> fareClip;

  void onBegin() override;
  void onFrame() override;

  /// A free seat: true when there is one.
  bool HasSeat() const { return aboard < seats; }
  /// One rider gets on; false when the bus is full.
  bool Board();
  /// One rider gets off and pays `fare` rupiah; nothing when nobody is aboard.
  void Alight(int fare);

  static void describe(ClassBuilder<BusRide>& c);

 private:
  void show();
  /// The fares shown together, and how long ago the last one was paid.
  int shownFares_ = 0;
  float sinceFare_ = 0;
  bool showingFares_ = false;
};

}  // namespace bus
