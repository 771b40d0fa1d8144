#pragma once
// T_Money: the garage's purse. Holds the balance, shows it as "Rp. 1,400", stores it after every
// change and plays the purchase and refusal sounds for the shops.

#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/assets/AudioClip.h"
#include "state/Money.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class AudioSource;

class T_Money : public SceneComponent {
 public:
  /// Rupiah.
  int totalMoney = 0;
  /// The stored key of the balance.
  std::string totalMoneyKey;
  Ref<Text> totalMoneyText;
  /// Offer panel the accessory shop opens when the balance is too small.
  Ref<GameObject> showOfferWindow;
  /// The audio source on this object, found at begin.
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> buyClip;
  std::shared_ptr<AudioClip> errorClip;

  void onBegin() override;
  void onFrame() override;

  int GetMoney();
  /// Adds `value` (negative to pay), refreshes the text and stores the balance.
  void SetMoney(int value);
  void ChangeMoney(int value);
  void UpdateDisplay();
  /// 0: the purchase clip; anything else: the refusal clip.
  void PlayAudio(int id);

  static void describe(ClassBuilder<T_Money>& c);
};

}  // namespace bus
