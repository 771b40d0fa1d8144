/*
 * Checks that a blinker on a parent switches its child's renderer at a steady rate and comes back
 * lit after being hidden.
 */
#include <gtest/gtest.h>

#include "platform/animation/Blink.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestScene.h"

namespace bus {
namespace {

TEST(Blink, TheLampsBelowBlinkAtTheRateAndStartLitWhenShownAgain) {
  test::TestScene t(nullptr, {.frameSeconds = 0.05f});
  GameObject& signal = t.object("Signal");
  signal.addComponent<Blink>().period = 0.4f;
  MeshRenderer& lamp = t.object("Lamp", &signal).addComponent<MeshRenderer>();
  // Two seconds: five periods of 0.2 s lit and 0.2 s dark.
  int lit = 0, changes = 0;
  bool was = true;
  for (int i = 0; i < 40; ++i) {
    t.step();
    lit += lamp.enabled();
    changes += lamp.enabled() != was;
    was = lamp.enabled();
  }
  EXPECT_NEAR(lit, 20, 2);
  // Five periods with two switches each make 10; the slack covers a switch that falls a frame
  // early or late.
  EXPECT_NEAR(changes, 10, 1);

  signal.setActive(false);
  // Hiding the parent must leave the lamp enabled, whatever phase it had reached.
  EXPECT_TRUE(lamp.enabled());
  signal.setActive(true);
  t.step();
  EXPECT_TRUE(lamp.enabled()) << "a flasher switched on begins lit";
}

}  // namespace
}  // namespace bus
