#pragma once
// EventTrigger: pointer events on a widget (press, release, enter, exit, click) calling operations,
// as held on-screen pedals need.

#include "platform/Events.h"
#include "platform/SceneComponent.h"
#include "platform/widgets/Canvas.h"

namespace bus {

class EventTrigger : public SceneComponent {
 public:
  EventList pointerDown;
  EventList pointerUp;
  EventList pointerEnter;
  EventList pointerExit;
  EventList pointerClick;

  void down() { send(pointerDown); }
  void up() { send(pointerUp); }
  void enter() { send(pointerEnter); }
  void exit() { send(pointerExit); }
  void click() { send(pointerClick); }

  static void describe(ClassBuilder<EventTrigger>& c);

 private:
  void send(const EventList& e) {
    if (playerCanReach(*this)) e.invoke();
  }
};

}  // namespace bus
