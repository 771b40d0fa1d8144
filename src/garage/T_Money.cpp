/*
 * Keeps one balance in three places: totalMoney in memory, the value stored under totalMoneyKey
 * and the label. onBegin copies the stored value into memory and shows it. After that SetMoney,
 * which ChangeMoney forwards to, changes memory first, then the label, then the store. The key
 * presses in onFrame work on the store alone.
 */
#include "garage/T_Money.h"

#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioSource.h"
#include "platform/widgets/Text.h"

namespace bus {

namespace {
constexpr int kDebugMoney = 1000000;
}

void T_Money::describe(ClassBuilder<T_Money>& c) {
  c.field("totalMoney", &T_Money::totalMoney)
      .field("totalMoneyKey", &T_Money::totalMoneyKey)
      .field("totalMoneyText", &T_Money::totalMoneyText)
      .field("showOfferWindow", &T_Money::showOfferWindow)
      .field("audioSource", &T_Money::audioSource)
      .field("buyClip", &T_Money::buyClip)
      .field("errorClip", &T_Money::errorClip)
      .op("GetMoney", &T_Money::GetMoney)
      .op("SetMoney", &T_Money::SetMoney)
      .op("ChangeMoney", &T_Money::ChangeMoney)
      .op("UpdateDisplay", &T_Money::UpdateDisplay)
      .op("PlayAudio", &T_Money::PlayAudio);
}

void T_Money::onBegin() {
  audioSource = getComponent<AudioSource>();
  // Replaces whatever balance the scene gave the field.
  totalMoney = store().getInt(totalMoneyKey);
  UpdateDisplay();
}

void T_Money::onFrame() {
  const Input& in = input();
  if (in.getKeyDown(Key::H)) store().deleteAll();
  // The stored balance only: the text catches up when the scene starts again.
  if (in.getKeyDown(Key::E))
    store().setInt(totalMoneyKey, addMoney(store().getInt(totalMoneyKey), kDebugMoney));
}

int T_Money::GetMoney() { return totalMoney; }

void T_Money::SetMoney(int value) {
  // Memory changes first because UpdateDisplay reads totalMoney: from 1,400, a value of -400 shows
  // and stores 1,000.
  totalMoney = addMoney(totalMoney, value);
  UpdateDisplay();
  store().setInt(totalMoneyKey, totalMoney);
}

void T_Money::ChangeMoney(int value) { SetMoney(value); }

void T_Money::UpdateDisplay() { setText(totalMoneyText, "Rp. " + moneyAmountText(totalMoney)); }

void T_Money::PlayAudio(int id) {
  AudioSource* source = audioSource.get();
  if (!source) return;
  const auto& clip = id == 0 ? buyClip : errorClip;
  // A missing clip or source just means silence; the purchase itself does not depend on it.
  if (clip) source->PlayOneShot(clip);
}

}  // namespace bus
