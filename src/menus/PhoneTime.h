#pragma once
// PhoneTime: the phone screen's clock ("9 : 5", no leading zeros) and today's date.

#include <string>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
struct LocalDateTime;

class PhoneTime : public SceneComponent {
 public:
  Ref<Text> timeTXT;
  Ref<Text> dateTXT;

  void onFrame() override;

  /// "14 : 7" at 14:07.
  static std::string clockText(const LocalDateTime& now);
  /// Today at midnight in the general date-and-time form: "06/01/2026 00:00:00".
  static std::string dateText(const LocalDateTime& now);

  static void describe(ClassBuilder<PhoneTime>& c);
};

}  // namespace bus
