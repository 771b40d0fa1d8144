/*
 * Checks the Bullet physics through the game's own components: bodies, wheels, joints, trigger
 * zones, hits and line queries. Each test builds a small PhysicsWorld, lets simulated seconds pass
 * and compares positions, speeds or recorded events with values worked out by hand. Changes to a
 * component reach the simulation as it steps, so there is a step between nearly every change and
 * its check. Recorders note events as text with the other object's name, such as "enter Ball", and
 * the tests count these. Bounds are loose where the solver's exact result doesn't matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics/PhysicsWorld.h"
#include "platform/physics/ConfigurableJoint.h"

namespace bus::test {
namespace {

TEST(BulletBodies, FallAndRestOnEitherGround) {
  struct Case {
    const char* name;
    bool plane;
  };
  // The box is 1 m thick and centred at -0.5, so its top lies at height 0 like the plane. The ball
  // has a radius of 0.5 and must come to rest with its centre at that height on both.
  for (Case c : {Case{"plane", true}, Case{"box", false}}) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    if (c.plane)
      w.ground();
    else
      w.box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    RigidBody& b = w.ball("Ball", {0, 5, 0});
    w.seconds(0.5f);
    EXPECT_LT(b.velocity().y, -1.0f);  // falling
    w.seconds(3);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(b.velocity().magnitude(), 0.05f);
  }
}

TEST(BulletBodies, KinematicStopsAndIgnoresGravity) {
  PhysicsWorld w;
  w.ground();
  RigidBody& b = w.ball("Ball", {0, 10, 0});
  b.setVelocity({3, 0, 0});
  w.seconds(0.5f);
  b.setKinematic(true);
  // One step lets the switch to kinematic reach the body before the resting place is noted.
  w.step();
  Vec3 held = b.transform().position();
  w.seconds(1);
  EXPECT_EQ(b.velocity(), Vec3::zero());
  EXPECT_LT((b.transform().position() - held).magnitude(), 1e-4f);
  // The game still moves it by its transform.
  b.transform().setPosition({0, 3, 0});
  w.seconds(0.2f);
  // An exact comparison: the simulation must not move a kinematic body even slightly from where
  // the game puts it.
  EXPECT_EQ(b.transform().position(), Vec3(0, 3, 0));
}

TEST(BulletBodies, VelocitySetByTheGameTakesEffect) {
  PhysicsWorld w;
  RigidBody& b = w.ball("Ball", {0, 0, 0});
  // Without gravity or ground nothing else acts on the ball, so 2 m/s for one second must carry it
  // 2 m.
  b.setUseGravity(false);
  b.setVelocity({0, 0, 2});
  w.seconds(1);
  EXPECT_NEAR(b.transform().position().z, 2.0f, 0.05f);
  EXPECT_NEAR(b.velocity().z, 2.0f, 1e-3f);
}

// Every set reaches the body, the value it already shows too: a body switched off and on comes
// back at rest, and only the game's write of the speed the port still shows sets it going again.
TEST(BulletBodies, AWriteOfTheShownVelocityReachesTheBody) {
  for (bool write : {true, false}) {
    SCOPED_TRACE(write ? "written" : "left alone");
    PhysicsWorld w;
    RigidBody& b = w.ball("Ball", {0, 0, 0});
    b.setUseGravity(false);
    b.setVelocity({3, 0, 0});
    b.setAngularVelocity({0, 2, 0});
    w.seconds(0.5f);
    // The values the components show are kept, so that writing them back changes nothing on the
    // component's side. It tests whether the write itself gets through.
    const Vec3 shown = b.velocity(), spin = b.angularVelocity();
    ASSERT_NEAR(shown.x, 3.0f, 1e-3f);
    b.gameObject().setActive(false);
    w.seconds(0.1f);
    b.gameObject().setActive(true);
    EXPECT_EQ(b.velocity(), shown);  // what the port showed when it went
    if (write) {
      b.setVelocity(shown);
      b.setAngularVelocity(spin);
    }
    // Measured from here, so that the distance covered before the switch-off doesn't count: 3 m in
    // one second if written, none if left alone.
    const float x = b.transform().position().x;
    w.seconds(1);
    EXPECT_NEAR(b.velocity().x, write ? shown.x : 0.0f, 1e-3f);
    EXPECT_NEAR(b.angularVelocity().y, write ? spin.y : 0.0f, 0.1f);  // angular drag
    EXPECT_NEAR(b.transform().position().x - x, write ? 3.0f : 0.0f, 0.1f);
  }
}

TEST(BulletVehicle, DrivesAndBrakes) {
  PhysicsWorld w;
  w.ground();
  Car car = w.car({0, 0.7f, 0});
  // Time for the car to drop onto its wheels. Before that a wheel may have no ground contact to
  // drive on.
  w.seconds(1);
  for (WheelCollider* wc : car.wheels) EXPECT_TRUE(wc->isGrounded);
  car.drive(1400);
  w.seconds(3);
  float speed = car.forwardSpeed();
  EXPECT_GT(speed, 3.0f);
  EXPECT_GT(car.root->transform().position().z, 3.0f);
  EXPECT_LT(std::fabs(car.root->transform().position().x), 0.2f);  // straight ahead
  car.drive(0);
  car.brake(1400);
  w.seconds(3);
  // The car must stop and stay stopped: brakes that pushed it backwards would also show as speed
  // here.
  EXPECT_LT(std::fabs(car.forwardSpeed()), 0.05f);
}

TEST(BulletVehicle, MotorAndBrakeActTogether) {
  PhysicsWorld w;
  w.ground();
  Car car = w.car({0, 0.7f, 0});
  w.seconds(1);
  car.drive(1400);
  // That is 4000 N a wheel, so 16000 N of braking stand against 8000 N of drive.
  car.brake(1400);  // brake force 1400 / 0.35 on four wheels beats the drive on two
  w.seconds(2);
  EXPECT_LT(std::fabs(car.forwardSpeed()), 0.05f);
}

TEST(BulletVehicle, SteerSignTurnsTheSameWay) {
  for (float steer : {20.0f, -20.0f}) {
    SCOPED_TRACE(steer);
    PhysicsWorld w;
    w.ground();
    Car car = w.car({0, 0.7f, 0});
    w.seconds(1);
    car.drive(800);
    car.steer(steer);
    w.seconds(3);
    Vec3 p = car.root->transform().position();
    // Turns the 0 to 360 heading into a signed one, so that 340 becomes -20. Multiplying by the
    // steer's sign then lets one check serve both directions.
    float yaw = DeltaAngle(0, car.root->transform().eulerAngles().y);
    // Positive steer is to the right (+x), and the heading follows it.
    EXPECT_GT(p.x * Sign(steer), 1.0f);
    EXPECT_GT(yaw * Sign(steer), 10.0f);
    Vec3 pose;
    Quat rot;
    car.wheels[0]->GetWorldPose(pose, rot);
    // The axle turns with the steer (the spin turns about it).
    Vec3 axle = rot * Vec3::right();
    // Steered 20 degrees to the right, the wheel's right side points partly backwards: the product
    // with the car's forward direction is about -sin 20, or -0.34. For a left turn both signs
    // flip.
    EXPECT_LT(Vec3::Dot(axle, car.root->transform().forward()) * Sign(steer), -0.2f);
  }
}

TEST(BulletVehicle, SidewaysSlipGrowsInAHardTurnOnly) {
  PhysicsWorld w;
  w.ground();
  Car car = w.car({0, 0.7f, 0});
  w.seconds(1);
  car.drive(1400);
  // Holds the largest slip of any wheel over the whole straight run, so that a single bad step is
  // enough to fail the check.
  float straight = 0;
  for (int i = 0; i < 120; ++i) {
    w.step();
    WheelHit hit;
    for (WheelCollider* wc : car.wheels)
      if (wc->GetGroundHit(hit)) straight = std::max(straight, std::fabs(hit.sidewaysSlip));
  }
  EXPECT_LT(straight, 0.01f);
  // The turn must begin at speed, otherwise low slip in it would say nothing.
  ASSERT_GT(car.forwardSpeed(), 5.0f);
  car.steer(40);
  float turning = 0;
  for (int i = 0; i < 60; ++i) {
    w.step();
    WheelHit hit;
    for (WheelCollider* wc : car.wheels)
      if (wc->GetGroundHit(hit)) turning = std::max(turning, std::fabs(hit.sidewaysSlip));
  }
  EXPECT_GT(turning, 0.07f);
}

TEST(BulletVehicle, SlipIsZeroInTheAir) {
  PhysicsWorld w;
  Car car = w.car({0, 20, 0});
  // The car has sideways speed, so a wheel that took its slip from the body's motion alone would
  // have some to report. Without ground GetGroundHit must return false instead.
  car.body->setVelocity({3, 0, 5});
  w.seconds(0.2f);
  WheelHit hit;
  for (WheelCollider* wc : car.wheels) {
    EXPECT_FALSE(wc->isGrounded);
    EXPECT_FALSE(wc->GetGroundHit(hit));
  }
}

TEST(BulletVehicle, HigherDragLowersTopSpeed) {
  float top[2] = {};
  const float drags[2] = {0.03f, 0.3f};
  for (int i = 0; i < 2; ++i) {
    PhysicsWorld w;
    w.ground();
    Car car = w.car({0, 0.7f, 0});
    car.body->setDrag(drags[i]);
    w.seconds(1);
    car.drive(1400);
    // At a drag of 0.3 the speed closes in on its limit with a time constant of about 3.3 s, so 12
    // s bring it near. At 0.03 the constant is ten times longer, which is why that run is only
    // compared and not checked against a limit.
    w.seconds(12);
    top[i] = car.forwardSpeed();
  }
  // The limit for 0.3 works out as 8000 N over 1500 kg, or 5.33 m/s², divided by 0.3: about 17.8
  // m/s.
  EXPECT_GT(top[0], 1.5f * top[1]);
  // At 0.3 the speed settles where drag takes what the drive gives: 2 × 1400 / 0.35 N over 1.5 t.
  EXPECT_NEAR(top[1], 2 * 1400 / 0.35f / 1500 / 0.3f, 3.0f);
}

TEST(BulletVehicle, BrakedVehicleHoldsOnATenPercentSlope) {
  struct Case {
    const char* name;
    float yaw;  // facing uphill, downhill, across
  };
  for (Case c : {Case{"uphill", 0}, Case{"downhill", 180}, Case{"across", 90}}) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    // A rise of 1 in 10 is about 5.7 degrees.
    float pitch = std::atan(0.1f) * kRad2Deg;
    Quat tilt = Quat::Euler(-pitch, 0, 0);  // the ground rises towards +z
    w.ground(tilt);
    // Position and rotation are both tilted with the ground, so the car starts standing squarely
    // on the slope. The yaw is applied within the tilted frame and turns the car on the surface.
    Car car = w.car(tilt * Vec3(0, 0.7f, 0), tilt * Quat::Euler(0, c.yaw, 0));
    car.brake(1400);
    w.seconds(2);
    // The first two seconds let the suspension settle. Only creep after that counts, at most 1 cm
    // in ten seconds.
    Vec3 settled = car.root->transform().position();
    w.seconds(10);
    EXPECT_LT((car.root->transform().position() - settled).magnitude(), 0.01f);
  }
}

TEST(BulletVehicle, WheelRaysIgnoreTheOwnBody) {
  // The wheel hubs sit inside the body's box: the rays must still find the ground below.
  PhysicsWorld w;
  w.ground();
  Car car = w.car({0, 0.7f, 0});
  // Moves the box down over the wheel hubs. A ray that could hit its own car would then report the
  // car rather than "Ground".
  static_cast<BoxCollider*>(car.root->getComponent<BoxCollider>())->center = {0, 0, 0};
  w.seconds(1);
  WheelHit hit;
  for (WheelCollider* wc : car.wheels) {
    ASSERT_TRUE(wc->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  }
}

TEST(BulletJoint, TrailerIsDraggedAndCollisionSwitches) {
  PhysicsWorld w;
  w.ground();
  Car car = w.car({0, 0.7f, 0});
  GameObject& trailer = w.object("Trailer");
  trailer.transform().setPosition({0, 0.8f, -4.5f});
  trailer.addComponent<BoxCollider>().size = {1.8f, 0.6f, 3.0f};
  for (float x : {-0.8f, 0.8f}) {
    GameObject& wo = w.object("TrailerWheel", &trailer);
    wo.transform().setLocalPosition({x, 0, -0.8f});
    auto& wc = wo.addComponent<WheelCollider>();
    wc.radius = 0.35f;
    wc.spring = 20000;
    wc.damper = 2500;
  }
  auto& body = trailer.addComponent<RigidBody>();
  body.setMass(600);
  auto& joint = trailer.addComponent<ConfigurableJoint>();
  // The trailer stands at z -4.5, so the anchor lies at z -2. The 4.5 m between the two centres is
  // the gap checked below.
  joint.anchor = {0, 0, 2.5f};  // at the car's tail
  // Locks the three linear motions alone, which holds the anchor point in place.
  joint.xMotion = joint.yMotion = joint.zMotion = JointMotion::Locked;
  w.seconds(1);
  // Until a body is connected the joint holds the trailer to the world, so this is where it waits
  // before being pulled.
  Vec3 pinned = trailer.transform().position();
  joint.connectedBody = car.body;
  car.drive(1400);
  w.seconds(4);
  EXPECT_GT(trailer.transform().position().z - pinned.z, 3.0f);
  float gap = (car.root->transform().position() - trailer.transform().position()).magnitude();
  EXPECT_NEAR(gap, 4.5f, 0.3f);
  // Changing the flag while the joint is in use must not let go of the trailer, so the gap is
  // measured again.
  joint.enableCollision = true;  // rebuilt in place; nothing breaks
  w.seconds(0.5f);
  EXPECT_NEAR((car.root->transform().position() - trailer.transform().position()).magnitude(), 4.5f, 0.3f);
}

TEST(BulletJoint, WithoutConnectedBodyItHoldsToTheWorld) {
  PhysicsWorld w;
  RigidBody& b = w.ball("Hanging", {0, 5, 0});
  b.gameObject().addComponent<ConfigurableJoint>().xMotion = JointMotion::Locked;
  auto* j = b.getComponent<ConfigurableJoint>();
  j->yMotion = j->zMotion = JointMotion::Locked;
  // Nothing lies below the ball: in free fall it would drop nearly 20 m in this time.
  w.seconds(2);
  EXPECT_NEAR(b.transform().position().y, 5.0f, 0.01f);
}

TEST(BulletZones, EnterStayExitOnBothSides) {
  PhysicsWorld w;
  GameObject& zone = w.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& zoneLog = zone.addComponent<PhysicsRecorder>();
  RigidBody& b = w.ball("Mover", {-4, 0, 0});
  b.setUseGravity(false);
  b.setVelocity({4, 0, 0});
  auto& moverLog = b.gameObject().addComponent<PhysicsRecorder>();
  // Long enough to pass right through: at 4 m/s the ball goes from x -4 to 6, while contact with
  // the zone ends at 1.5.
  w.seconds(2.5f);
  ASSERT_FALSE(zoneLog.events.empty());
  EXPECT_EQ(zoneLog.events.front(), "enter Mover");
  EXPECT_EQ(zoneLog.events.back(), "exit Mover");
  EXPECT_EQ(zoneLog.count("enter Mover"), 1);
  EXPECT_EQ(zoneLog.count("exit Mover"), 1);
  // 3 m of overlap (2 m zone + 1 m ball) at 4 m/s is about 37 steps.
  EXPECT_NEAR(zoneLog.count("stay Mover"), 37, 3);
  EXPECT_EQ(moverLog.count("enter Zone"), 1);
  EXPECT_EQ(moverLog.count("exit Zone"), 1);
  // A zone is not solid, so passing through it must not count as a hit.
  EXPECT_EQ(moverLog.count("hit Zone"), 0);
}

TEST(BulletZones, ZonesCarriedByABodyAndStaticPairsStayQuiet) {
  PhysicsWorld w;
  w.ground();
  GameObject& a = w.box("StaticZone", {0, 0.5f, 0}, {4, 1, 4}, true);
  auto& aLog = a.addComponent<PhysicsRecorder>();
  w.box("Wall", {0, 0.5f, 0}, {1, 1, 1});  // static in a static zone: nothing to report
  Car car = w.car({0, 0.7f, -10});
  GameObject& hitch = w.object("Connect_Trigger", car.root);
  // The car's own trigger, fixed 2.5 m ahead of its centre and 0.5 m above it.
  hitch.transform().setLocalPosition({0, 0.5f, 2.5f});
  auto& trig = hitch.addComponent<BoxCollider>();
  trig.isTrigger = true;
  trig.size = {0.5f, 0.5f, 0.5f};
  GameObject& post = w.box("Post", {0, 1.2f, 0}, {0.3f, 0.3f, 0.3f}, true);
  auto& postLog = post.addComponent<PhysicsRecorder>();
  w.seconds(1);
  EXPECT_EQ(aLog.count("enter Wall"), 0);
  EXPECT_EQ(postLog.count("enter StaticZone"), 0);
  // Puts the hitch at z 0 and height 1.2, the centre of the post. Its lower edge at 0.95 also dips
  // into the static zone, whose top is at 1.
  car.body->transform().setPosition({0, 0.7f, -2.5f});  // hitch now at the post
  w.seconds(0.2f);
  EXPECT_EQ(postLog.count("enter Connect_Trigger"), 1);
  EXPECT_EQ(aLog.count("enter Car"), 1);
  // The car's body and the trigger it carries are reported as two separate visitors.
  EXPECT_EQ(aLog.count("enter Connect_Trigger"), 1);
}

TEST(BulletZones, DestroyedOrDeactivatedInsideLeavesNoStalePair) {
  PhysicsWorld w;
  GameObject& zone = w.box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto& log = zone.addComponent<PhysicsRecorder>();
  RigidBody& a = w.ball("A", {0, 0, 0});
  a.setUseGravity(false);
  RigidBody& b = w.ball("B", {1, 0, 0});
  b.setUseGravity(false);
  w.seconds(0.2f);
  EXPECT_EQ(log.count("enter A"), 1);
  EXPECT_EQ(log.count("enter B"), 1);

  // One ball is destroyed and the other switched off while both are inside. Neither way of
  // vanishing reports an exit, and the zone must also stop reporting that they stay.
  w.scene().destroy(a.gameObject());
  b.gameObject().setActive(false);
  w.seconds(0.5f);
  EXPECT_EQ(log.count("exit A"), 0);
  EXPECT_EQ(log.count("exit B"), 0);
  int staysBefore = log.count("stay B");
  w.seconds(0.5f);
  EXPECT_EQ(log.count("stay B"), staysBefore);

  // The ball comes back still inside the zone, which counts as a fresh entry and makes the second
  // "enter B".
  b.gameObject().setActive(true);
  w.seconds(0.2f);
  EXPECT_EQ(log.count("enter B"), 2);
  // The log belongs to the zone, so it must not be read after this.
  w.scene().destroyImmediate(zone);
  w.seconds(0.2f);  // nothing left to report to
}

TEST(BulletHits, FirstContactOnceWithRelativeVelocity) {
  PhysicsWorld w;
  GameObject& g = w.ground();
  auto& groundLog = g.addComponent<PhysicsRecorder>();
  RigidBody& b = w.ball("Ball", {0, 5.5f, 0});
  auto& ballLog = b.gameObject().addComponent<PhysicsRecorder>();
  // The fall takes about one second. The rest of the time the ball lies on the ground, and that
  // lasting contact must not be reported as further hits.
  w.seconds(3);
  ASSERT_EQ(ballLog.count("hit Ground"), 1);
  ASSERT_EQ(groundLog.count("hit Ball"), 1);
  // A 5 m fall: about 9.9 m/s at the contact.
  float expected = std::sqrt(2 * 9.81f * 5.0f);
  EXPECT_NEAR(ballLog.hits[0].relativeVelocity.magnitude(), expected, 0.6f);
  // Each side gets the other's velocity relative to its own, so the ball sees an upward speed and
  // the ground a downward one.
  EXPECT_GT(ballLog.hits[0].relativeVelocity.y, 0);  // the ground comes up at the ball
  EXPECT_GT(ballLog.hits[0].normal.y, 0.9f);
  EXPECT_LT(groundLog.hits[0].relativeVelocity.y, 0);
  EXPECT_EQ(groundLog.hits[0].rigidbody.get(), &b);
}

TEST(BulletLineTest, HitsAndMisses) {
  PhysicsWorld w;
  w.box("Wall", {0, 1, 5}, {4, 2, 0.5f});
  w.box("Zone", {10, 1, 5}, {2, 2, 2}, true);
  // The queries run against the simulated world, so the boxes need a step to be in it.
  w.step();
  struct Case {
    Vec3 from, to;
    bool hit;
  };
  // The wall's near face is at z 4.75, so a line ending at 4 falls short, and one at height 5
  // passes over its top at 2. Zones count as hits here, and a line of no length hits nothing.
  for (Case c : {Case{{0, 1, 0}, {0, 1, 10}, true}, Case{{0, 1, 0}, {0, 1, 4}, false},
                 Case{{0, 5, 0}, {0, 5, 10}, false}, Case{{10, 1, 0}, {10, 1, 10}, true},
                 Case{{3, 1, 3}, {3, 1, 3}, false}}) {
    EXPECT_EQ(w.bullet->lineTest(c.from, c.to), c.hit) << c.from.x << "," << c.from.y << "," << c.to.z;
  }
}

// Unlike lineTest, lineBlocked ignores zones and also any solid that contains the start or the end
// of the line. The shelter and car cases try the same solid with an end inside it and with both
// ends outside.
TEST(BulletLineTest, BlockedOnlyBySolidsThatHoldNeitherEnd) {
  PhysicsWorld w;
  w.box("Wall", {0, 1, 5}, {4, 2, 0.5f});
  w.box("Zone", {10, 1, 5}, {2, 2, 2}, true);
  w.box("Shelter", {20, 1, 0}, {4, 4, 4});
  w.car({30, 0.7f, 0});
  w.step();
  struct Case {
    Vec3 from, to;
    bool blocked;
  };
  for (Case c : {Case{{0, 1, 0}, {0, 1, 10}, true}, Case{{0, 1, 0}, {0, 1, 4}, false},
                 Case{{10, 1, 0}, {10, 1, 10}, false},        // a zone hides nothing
                 Case{{20, 1, 0}, {20, 1, 20}, false},        // from inside the shelter out
                 Case{{20, 1, 20}, {20, 1, 0}, false},        // from outside to a point inside it
                 Case{{20, 1, 20}, {20, 1, -20}, true},       // through it
                 Case{{30, 1.2f, 0.5f}, {30, 1, 30}, false},  // from inside the car's body
                 Case{{30, 1, -30}, {30, 1, 30}, true}}) {
    EXPECT_EQ(w.bullet->lineBlocked(c.from, c.to), c.blocked)
        << c.from.x << "," << c.from.z << " to " << c.to.z;
  }
}

TEST(BulletScenes, ShippedVehicleStandsOnItsGround) {
  PhysicsWorld w;
  ASSERT_TRUE(w.runtime().loadSceneNow("PhysicsTest"));
  // The scene file places the bus, so it gets time to come to rest before its wheels and speed are
  // checked.
  w.seconds(3);
  GameObject* bus = w.scene().find("TestBus");
  ASSERT_NE(bus, nullptr);
  auto wheels = bus->getComponentsInChildren<WheelCollider>();
  ASSERT_EQ(wheels.size(), 4u);
  for (WheelCollider* wc : wheels) {
    WheelHit hit;
    ASSERT_TRUE(wc->GetGroundHit(hit)) << wc->gameObject().name();
    EXPECT_TRUE(hit.collider);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  }
  EXPECT_LT(bus->getComponent<RigidBody>()->velocity().magnitude(), 0.05f);
}

TEST(BulletWorld, RemovedPortsLeaveNothingBehind) {
  PhysicsWorld w;
  w.ground();
  Car car = w.car({0, 0.7f, 0});
  w.seconds(0.5f);
  // The count depends on how the car is built, so it is taken here. The car with all its wheels
  // makes up one collision object, hence the -1 below.
  int withCar = w.bullet->collisionObjectCount();
  w.scene().destroy(*car.root);
  w.seconds(0.2f);
  EXPECT_EQ(w.bullet->collisionObjectCount(), withCar - 1);
  w.runtime().loadSceneNow("PhysicsTest");
  w.seconds(0.2f);
  // The old ground must be gone too: just the loaded scene's three objects may remain.
  EXPECT_EQ(w.bullet->collisionObjectCount(), 3);  // ground, road, bus
}

}  // namespace
}  // namespace bus::test
