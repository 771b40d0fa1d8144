#include "garage/T_Money.h"

#include <cstdint>
#include <limits>

#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioSource.h"
#include "platform/widgets/Text.h"

namespace bus {

namespace {
constexpr int kDebugMoney = 1000000;
}

std::string moneyAmountText(int amount) {
  std::string digits = std::to_string(amount);
  if (amount < 51) return digits;
  std::string out;
  int lead = static_cast<int>(digits.size()) % 3;
  if (lead == 0) lead = 3;
  out.append(digits, 0, lead);
  for (std::size_t i = lead; i < digits.size(); i += 3) out.append(",").append(digits, i, 3);
  return out;
}

int addMoney(int a, int b) {
  std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

int payment(int price) {
  return price == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -price;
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
  if (clip) source->PlayOneShot(clip);
}

}  // namespace bus
