/*
 * Rewrites the phone's clock and date texts every frame from the local time held by the time
 * service.
 */
#include "menus/PhoneTime.h"

#include <cstdio>

#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/widgets/Text.h"

namespace bus {

void PhoneTime::describe(ClassBuilder<PhoneTime>& c) {
  c.field("timeTXT", &PhoneTime::timeTXT).field("dateTXT", &PhoneTime::dateTXT);
}

std::string PhoneTime::clockText(const LocalDateTime& now) {
  return std::to_string(now.hour) + " : " + std::to_string(now.minute);
}

std::string PhoneTime::dateText(const LocalDateTime& now) {
  char buf[40];
  // Month comes before day, both padded to two digits, so 1 June gives 06/01. The time part is
  // fixed text, whatever the hour.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d 00:00:00", now.month, now.day, now.year);
  return buf;
}

void PhoneTime::onFrame() {
  const LocalDateTime& now = time().now;
  setText(timeTXT, clockText(now));
  setText(dateTXT, dateText(now));
}

}  // namespace bus
