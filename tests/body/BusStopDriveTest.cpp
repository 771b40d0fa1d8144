/*
 * Loads the driving scene on Bullet, holds down the gas control and lets the bus roll into a
 * trigger box that carries a passanger. One frame has to run after the stop is wired up, because
 * the panel's links are asserted before the drive begins. The checks then follow the stop from the
 * moment of arrival until the canvas comes back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "body/animvehicle.h"
#include "body/passanger.h"
#include "driving/InputSystem.h"
#include "driving/VehicleController2017.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EventTrigger.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

// The shipped driving scene on Bullet, with a cabin panel and a boarding stop 60 m up the road.
TEST(BusStopDrive, TheBusDrivesInStopsAndPassengersBoard) {
  test::TestScene t;
  t.store().setInt(keys::CarID, 0);
  t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
  ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
  t.step(2);
  auto* car = t.scene().findObjectOfType<VehicleController2017>();
  auto* input = t.scene().findObjectOfType<InputSystem>();
  Canvas* ui = t.scene().find("Canvas")->getComponent<Canvas>();
  ASSERT_TRUE(car && input && ui);

  Animator& doorAnim = t.object("animdoor").addComponent<Animator>();
  Animator& passAnim = t.object("penumpang").addComponent<Animator>();
  auto& panel = t.object("Panel").addComponent<animvehicle>();
  GameObject& done = t.object("Done");
  done.setActive(false);
  GameObject& stopObject = t.object("BusStop");
  stopObject.transform().setPosition({0, 2, 60});
  auto& zone = stopObject.addComponent<BoxCollider>();
  zone.isTrigger = true;
  zone.size = {14, 4, 6};
  auto& stop = stopObject.addComponent<passanger>();
  stop.anim = panel;
  stop.pass = panel;
  stop.inp = input;
  stop.ui = ui;
  stop.done = done;
  stop._pass = true;
  t.step();
  ASSERT_TRUE(panel.bensin);
  ASSERT_TRUE(panel.playeraudio);

  t.scene().find("Canvas/Controls/Gas")->getComponent<EventTrigger>()->down();
  // The loop gets at most 60 * 30 = 1800 frames, so a bus that never arrives fails the assertion
  // below instead of hanging the test.
  int frames = 0;
  while (!stop._timer && frames++ < 60 * 30) t.step();
  ASSERT_TRUE(stop._timer) << "the bus never reached the stop";
  double arrived = t.time().time;
  EXPECT_GT(car->currentSpeed, 5);
  EXPECT_TRUE(doorAnim.GetBool("door"));
  EXPECT_TRUE(passAnim.GetBool("pass"));
  EXPECT_TRUE(input->handBrake);
  EXPECT_FALSE(ui->enabled());
  EXPECT_TRUE(done.activeSelf());

  // These 480 frames are 8 s, well inside the 13 s count: the hand brake has had time to halt the
  // bus, yet the canvas must still be off.
  t.step(60 * 8);
  EXPECT_LT(car->currentSpeed, 1);
  EXPECT_FALSE(ui->enabled());
  while (!ui->enabled() && t.time().time < arrived + 20) t.step();
  // The canvas returns on the first frame past 13 s, so the tolerance has to cover frame rounding.
  EXPECT_NEAR(t.time().time - arrived, 13.0, 0.05);
}

}  // namespace
}  // namespace bus
