/*
 * Counts riders against the seats and pays each fare into both the drive's total and the stored
 * balance. Alight restarts the timer that onFrame advances, so fares paid close together add up in
 * one label, and a longer pause clears the sum.
 */
#include "body/BusRide.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/widgets/Text.h"

namespace bus {

namespace {

int saturatingAdd(int a, int b) {
  // Added in 64 bits, where two ints can't overflow, then held to the int range: the largest int
  // plus 750 stays the largest int.
  std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void BusRide::describe(ClassBuilder<BusRide>& c) {
  c.field("aboard", &BusRide::aboard)
      .field("seats", &BusRide::seats)
      .field("earned", &BusRide::earned)
      .field("moneyKey", &BusRide::moneyKey)
      .field("aboardText", &BusRide::aboardText)
      .field("fareText", &BusRide::fareText)
      .field("fareSeconds", &BusRide::fareSeconds)
      .field("fareSound", &BusRide::fareSound)
      .field("fareClip", &BusRide::fareClip);
}

void BusRide::onBegin() {
  if (Text* t = fareText.get()) t->gameObject().setActive(false);
  show();
}

void BusRide::onFrame() {
  // The timer runs only while fares are on the screen.
  if (!showingFares_) return;
  sinceFare_ += time().deltaTime;
  if (sinceFare_ <= fareSeconds) return;
  showingFares_ = false;
  shownFares_ = 0;
  if (Text* t = fareText.get()) t->gameObject().setActive(false);
}

bool BusRide::Board() {
  if (!HasSeat()) return false;
  ++aboard;
  show();
  return true;
}

void BusRide::Alight(int fare) {
  if (aboard <= 0) return;
  --aboard;
  // A negative fare counts as zero, so the rider still leaves but no money is taken away.
  fare = std::max(fare, 0);
  earned = saturatingAdd(earned, fare);
  // Stored at once, so that a drive left in a hurry keeps what it earned.
  if (!moneyKey.empty()) store().setInt(moneyKey, saturatingAdd(store().getInt(moneyKey), fare));
  // Two riders paying 750 within fareSeconds of each other show 750, then 1500.
  shownFares_ = saturatingAdd(shownFares_, fare);
  sinceFare_ = 0;
  showingFares_ = true;
  if (Text* t = fareText.get()) {
    t->text = "+Rp. " + std::to_string(shownFares_);
    t->gameObject().setActive(true);
  }
  if (AudioSource* a = fareSound.get(); a && fareClip) a->PlayOneShot(fareClip);
  show();
}

void BusRide::show() { setText(aboardText, std::to_string(aboard)); }

}  // namespace bus
