/*
 * Checks how a trailer is coupled to the bus, lit and towed. Touching the bus's coupling trigger
 * advances the route, ties the joint to the bus body, moves the trailer under the bus, activates
 * its wheels and puts its lamps into the bus's lamp lists, so that later braking and reversing
 * light the trailer. A separate zone switches to the coupling camera and locks switching until the
 * bus leaves or couples. Most tests call the zone handlers directly; the last one lets a simulated
 * car back onto the hitch.
 */
#include <gtest/gtest.h>

#include <memory>

#include "BusFixture.h"
#include "cameras/CameraManager.h"
#include "driving/FlashLight.h"
#include "driving/Trailer.h"
#include "driving/TrailerCamera.h"
#include "missions/CheckpointManager.h"
#include "missions/ParkingManager.h"
#include "missions/ParkingTrigger.h"
#include "missions/TrailerConnection.h"
#include "physics/PhysicsWorld.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/render/Camera.h"

namespace bus::test {
namespace {

Light& lamp(TestScene& t, const char* name, GameObject& parent) {
  return t.object(name, &parent).addComponent<Light>();
}

/// Two cameras, the second one the coupling camera.
CameraManager& cameras(TestScene& t) {
  for (const char* name : {"Cam0", "Cam1"}) t.object(name).addComponent<Camera>();
  auto& m = t.object("Cameras").addComponent<CameraManager>();
  // The position in this list is the index that ActivateCam and cameraIndex take, so 1 means Cam1.
  m.camerasName = {"Cam0", "Cam1"};
  return m;
}

/// A level holding a trailer whose hitch waits for the bus's coupling trigger.
struct Coupling {
  // Members are initialised in the order they are declared, so the scene and the bus must stay
  // ahead of everything created from them.
  TestScene t;
  TestBus bus{t};
  GameObject& hook = t.object("Connect_Trigger", bus.root);
  Collider& trigger = hook.addComponent<BoxCollider>();
  FlashLight& signals = bus.root->addComponent<FlashLight>();
  Light* busLamps[3] = {&lamp(t, "Brake1", *bus.root), &lamp(t, "Reverse1", *bus.root),
                        &lamp(t, "Brake2", *bus.root)};
  Light& signalL = lamp(t, "SignalL", *bus.root);
  Light& signalR = lamp(t, "SignalR", *bus.root);
  CameraManager& cams = cameras(t);

  // The trailer starts out under the level, next to the route. Coupling moves it under the bus,
  // and the parent checks tell the two states apart.
  GameObject& level = t.object("Level");
  CheckpointManager& route = level.addComponent<CheckpointManager>();
  GameObject& trailer = t.object("Trailer", &level);
  ConfigurableJoint& joint = trailer.addComponent<ConfigurableJoint>();
  Trailer& wheels = trailer.addComponent<Trailer>();
  FlashLight& trailerSignals = trailer.addComponent<FlashLight>();
  GameObject& hitch = t.object("Hitch", &trailer);
  AudioSource& clank = hitch.addComponent<AudioSource>();
  TrailerConnection& connection = hitch.addComponent<TrailerConnection>();
  Light* brake[2] = {&lamp(t, "TBrakeL", trailer), &lamp(t, "TBrakeR", trailer)};
  Light* reverse[2] = {&lamp(t, "TReverseL", trailer), &lamp(t, "TReverseR", trailer)};
  Light* flash[2] = {&lamp(t, "TFlashL", trailer), &lamp(t, "TFlashR", trailer)};

  Coupling() {
    trigger.isTrigger = true;
    trailer.setTag("Trailer");
    trailer.addComponent<RigidBody>();
    // Three brake lamps against the trailer's two, but two reversing lamps against two: this shows
    // both a partly and a fully replaced list.
    bus.car->brakeLights = {busLamps[0], bus.brakeLamp, busLamps[2]};
    bus.car->reverseLights = {busLamps[1], bus.reverseLamp};
    signals.flashLights = {signalL, signalR};
    route.checkpoints = {t.object("Check0", &level), t.object("Check1", &level)};
    clank.clip = std::make_shared<AudioClip>(AudioClip{"clank", 1.5f});
    connection.cJoint = trailer;
    connection.brakeLights = {brake[0], brake[1]};
    connection.reverseLights = {reverse[0], reverse[1]};
    connection.flashLights = {flash[0], flash[1]};
    // Lets the components start with all their references set before a test sends the first
    // contact.
    t.step(2);
  }
};

TEST(TrailerConnection, CouplesOnceToTheTriggerNamedConnectTrigger) {
  Coupling c;
  // A collider on the same bus under another name, so only the name can make the hitch ignore it.
  Collider& bumper = c.t.object("Bumper", c.bus.root).addComponent<BoxCollider>();
  c.connection.onZoneEnter(bumper);
  c.t.step();
  EXPECT_EQ(c.route.currentCheckpoint, 0);
  EXPECT_FALSE(c.joint.connectedBody);
  EXPECT_EQ(c.trailer.transform().parent(), &c.level.transform());
  EXPECT_FALSE(c.wheels.isActive);
  EXPECT_EQ(c.clank.playCount(), 0);
  ASSERT_FALSE(c.connection.destroyed());

  // Backing onto the trailer: the bus's reversing lamps and a signal are lit, and the coupling
  // camera is on with switching locked.
  for (Light* l : {c.busLamps[1], c.bus.reverseLamp, &c.signalL}) l->intensity = 1;
  // The state the coupling zone leaves behind; coupling has to undo both the camera choice and the
  // lock.
  c.cams.ActivateCam(1);
  c.cams.canChangeCamera = false;
  c.connection.onZoneEnter(c.trigger);

  EXPECT_EQ(c.route.currentCheckpoint, 1);
  EXPECT_EQ(c.joint.connectedBody.get(), c.bus.body);
  EXPECT_EQ(c.trailer.transform().parent(), &c.bus.root->transform());
  EXPECT_TRUE(c.wheels.isActive);
  // Set directly: the lamp and collision switches stay as they were.
  EXPECT_FALSE(c.trailerSignals.isActive);
  EXPECT_FALSE(c.joint.enableCollision);
  EXPECT_TRUE(c.cams.canChangeCamera);
  EXPECT_TRUE(c.t.scene().find("Cam0")->getComponent<Camera>()->enabled());
  EXPECT_FALSE(c.t.scene().find("Cam1")->getComponent<Camera>()->enabled());
  // The trailer's lamps take the places from the front, and a bus lamp beyond them stays. Of the
  // three brake lamps the first two are replaced and Brake2 remains, while the reversing and
  // signal lists are replaced whole.
  const std::vector<Ref<Light>> brakes = {c.brake[0], c.brake[1], c.busLamps[2]};
  const std::vector<Ref<Light>> reverses = {c.reverse[0], c.reverse[1]};
  const std::vector<Ref<Light>> flashes = {c.flash[0], c.flash[1]};
  EXPECT_EQ(c.bus.car->brakeLights, brakes);
  EXPECT_EQ(c.bus.car->reverseLights, reverses);
  EXPECT_EQ(c.signals.flashLights, flashes);
  // The bus no longer drives those lamps, so none is left lit.
  for (Light* l : {c.busLamps[1], c.bus.reverseLamp, &c.signalL}) EXPECT_EQ(l->intensity, 0);

  // Coupled once: a second touch does nothing more.
  EXPECT_TRUE(c.connection.destroyed());
  c.t.step();
  EXPECT_EQ(c.route.currentCheckpoint, 1);

  // The clank is heard to its end before the hitch goes.
  EXPECT_TRUE(c.clank.isPlaying());
  // A Ref reads as empty once its object is destroyed, so it can be asked after the hitch is gone.
  Ref<GameObject> hitch = c.hitch;
  // The clank lasts 1.5 s, or 90 frames. With the single step above, 81 frames have passed here
  // and it still plays; 20 more take it past the end.
  c.t.step(80);
  ASSERT_TRUE(hitch);
  EXPECT_TRUE(c.clank.isPlaying());
  c.t.step(20);
  EXPECT_FALSE(hitch);
}

TEST(TrailerConnection, BrakingAfterCouplingLightsTheTrailersLamps) {
  Coupling c;
  c.connection.onZoneEnter(c.trigger);
  c.bus.setSpeed(20);
  c.t.step();  // the bus reads its motion a frame late
  c.bus.car->Move(-1, 0, false);
  c.t.step();
  EXPECT_EQ(c.brake[0]->intensity, 1);
  EXPECT_EQ(c.brake[1]->intensity, 1);
  // This lamp kept its place in the list, so it lights together with the trailer's two, while the
  // replaced bus lamps stay dark.
  EXPECT_EQ(c.busLamps[2]->intensity, 1);
  EXPECT_EQ(c.busLamps[0]->intensity, 0);
  EXPECT_EQ(c.bus.brakeLamp->intensity, 0);

  // The same input of -1 brakes at speed 20 but reverses at -5, so now the reversing lamps light.
  // The second step covers the frame by which the bus reads its motion late.
  c.bus.setSpeed(-5);
  c.bus.car->Move(-1, 0, false);
  c.t.step(2);
  EXPECT_EQ(c.reverse[0]->intensity, 1);
  EXPECT_EQ(c.reverse[1]->intensity, 1);
  EXPECT_EQ(c.bus.reverseLamp->intensity, 0);
}

TEST(Trailer, WheelsFollowTheirCollidersAndRollOnlyOnTheGroundOnceCoupled) {
  TestScene t;
  GameObject& root = t.object("Trailer");
  auto& body = root.addComponent<RigidBody>();
  auto& joint = root.addComponent<ConfigurableJoint>();
  auto& signals = root.addComponent<FlashLight>();
  auto& trailer = root.addComponent<Trailer>();
  trailer.centerOfMass = {0, -0.4f, 0.2f};
  WheelCollider* wc[2];
  Transform* model[2];
  for (int i = 0; i < 2; ++i) {
    GameObject& w = t.object(i ? "WheelR" : "WheelL", &root);
    w.transform().setLocalPosition({i ? 0.9f : -0.9f, 0, -1});
    wc[i] = &w.addComponent<WheelCollider>();
    model[i] = &t.object("Model", &root).transform();
    // Colliders and models are paired by their position in the two lists, so both must be filled
    // in the same order.
    trailer.Wheel_Colliders.push_back(wc[i]);
    trailer.Wheel_Transforms.push_back(*model[i]);
  }
  wc[0]->isGrounded = true;  // the right wheel hangs in the air
  t.step();
  EXPECT_EQ(trailer.rigid.get(), &body);
  EXPECT_TRUE(body.interpolate);
  EXPECT_EQ(body.centerOfMass(), trailer.centerOfMass);
  // The models follow their colliders even before coupling, whereas no wheel gets any torque yet,
  // not even the one on the ground.
  for (int i = 0; i < 2; ++i) {
    Vec3 p;
    Quat r;
    wc[i]->GetWorldPose(p, r);
    EXPECT_EQ(model[i]->position(), p);
    EXPECT_EQ(wc[i]->motorTorque, 0);
  }

  // Unlike coupling, which sets only the wheels' flag, this call also switches the signals and the
  // joint's collision, and switches them back when turned off.
  trailer.SetActive(true);
  EXPECT_TRUE(signals.isActive);
  EXPECT_TRUE(joint.enableCollision);
  t.step();
  // Once active, a wheel on the ground gets a torque of 0.5, and the hanging one still gets none.
  EXPECT_EQ(wc[0]->motorTorque, 0.5f);
  EXPECT_EQ(wc[1]->motorTorque, 0);
  trailer.SetActive(false);
  EXPECT_FALSE(signals.isActive);
  EXPECT_FALSE(joint.enableCollision);
}

TEST(TrailerCamera, ThePlayerInTheZoneGetsTheCouplingCamera) {
  TestScene t;
  CameraManager& cams = cameras(t);
  GameObject& arrow = t.object("Arrow");
  GameObject& marks = t.object("CouplingCheckpoints");
  auto& zone = t.object("TrailerZone").addComponent<TrailerCamera>();
  zone.cameraIndex = 1;
  zone.helpArrow = arrow;
  zone.checkPoints = marks;
  GameObject& busObject = t.object("Bus");
  // The tag alone sets the bus apart from the stranger, whose entering and leaving must change
  // nothing.
  busObject.setTag("Player");
  Collider& bus = busObject.addComponent<BoxCollider>();
  Collider& stranger = t.object("Car").addComponent<BoxCollider>();
  t.step(2);
  EXPECT_FALSE(marks.activeSelf());
  Camera* cam0 = t.scene().find("Cam0")->getComponent<Camera>();
  Camera* cam1 = t.scene().find("Cam1")->getComponent<Camera>();

  zone.onZoneEnter(stranger);
  EXPECT_TRUE(cam0->enabled());
  EXPECT_TRUE(cams.canChangeCamera);

  Ref<GameObject> arrowRef = arrow;
  // The first visit destroys the arrow, so the second proves that the zone still works when its
  // helpArrow is gone.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    zone.onZoneEnter(bus);
    t.step();
    EXPECT_TRUE(cam1->enabled());
    EXPECT_FALSE(cam0->enabled());
    EXPECT_FALSE(cams.canChangeCamera);
    EXPECT_TRUE(marks.activeSelf());
    EXPECT_FALSE(arrowRef);
    // Another car leaving must not release the camera lock while the bus is still in the zone.
    zone.onZoneExit(stranger);
    EXPECT_FALSE(cams.canChangeCamera);
    zone.onZoneExit(bus);
    EXPECT_TRUE(cam0->enabled());
    EXPECT_FALSE(cam1->enabled());
    EXPECT_TRUE(cams.canChangeCamera);
  }
}

TEST(TrailerConnection, BackingOntoTheTrailerCouplesItThroughTheJoint) {
  PhysicsWorld w;
  w.ground();
  Car car = w.car({0, 0.7f, 0});
  GameObject& hook = w.object("Connect_Trigger", car.root);
  // The hook sits at height 1.2 and reaches back to z -2.6. The hitch is at the same height with
  // its front at -4.15, so the car has about 1.55 to back up before the two touch.
  hook.transform().setLocalPosition({0, 0.5f, -2.4f});
  auto& hookZone = hook.addComponent<BoxCollider>();
  hookZone.isTrigger = true;
  hookZone.size = {0.4f, 0.4f, 0.4f};

  GameObject& trailer = w.object("Trailer");
  trailer.setTag("Trailer");
  trailer.transform().setPosition({0, 0.8f, -6.5f});
  trailer.addComponent<BoxCollider>().size = {1.8f, 0.6f, 3.0f};
  auto& t = trailer.addComponent<Trailer>();
  for (float x : {-0.8f, 0.8f}) {
    GameObject& wo = w.object("TrailerWheel", &trailer);
    wo.transform().setLocalPosition({x, 0, -0.8f});
    auto& wc = wo.addComponent<WheelCollider>();
    wc.radius = 0.35f;
    wc.spring = 20000;
    wc.damper = 2500;
    t.Wheel_Colliders.push_back(wc);
  }
  trailer.addComponent<RigidBody>().setMass(600);
  auto& joint = trailer.addComponent<ConfigurableJoint>();
  joint.anchor = {0, 0, 2.5f};
  // Locking the three linear axes is what keeps the distance between car and trailer constant
  // during the tow.
  joint.xMotion = joint.yMotion = joint.zMotion = JointMotion::Locked;
  GameObject& hitch = w.object("Hitch", &trailer);
  hitch.transform().setLocalPosition({0, 0.4f, 2.2f});
  auto& hitchZone = hitch.addComponent<BoxCollider>();
  hitchZone.isTrigger = true;
  hitchZone.size = {0.3f, 0.3f, 0.3f};
  hitch.addComponent<TrailerConnection>().cJoint = trailer;
  Ref<GameObject> hitchRef = hitch;

  // A corner of the parking space ahead, where the trailer will stand once towed forward.
  auto& referee = w.object("Manager").addComponent<ParkingManager>();
  // The corner spans z 5 to 7, ahead of the car's start, so the car drives through it first and
  // the trailer follows.
  GameObject& corner = w.box("Corner", {0, 0.8f, 6}, {3, 2, 2}, true);
  auto& cornerZone = corner.addComponent<ParkingTrigger>();
  // Trigger number 1 reports to the referee's flag t0, which is checked at the end.
  cornerZone.tNum = 1;
  cornerZone.tManager = referee;

  w.seconds(0.5f);
  // Measured after settling, so that the later comparisons see only movement caused by coupling
  // and towing.
  Vec3 stood = trailer.transform().position();
  car.drive(-900);
  // Stops at the step in which the trailer couples, or gives up after 5 s, which the assertion
  // then reports.
  for (int i = 0; i < 5 * 60 && !t.isActive; ++i) w.step();
  ASSERT_TRUE(t.isActive) << "the car never reached the hitch";
  car.drive(0);
  EXPECT_EQ(joint.connectedBody.get(), car.body);
  EXPECT_EQ(trailer.transform().parent(), &car.root->transform());
  EXPECT_NEAR(trailer.transform().position().z, stood.z, 0.2f);  // held where it stood till now
  // This hitch has no sound to finish, so a short wait is enough for it to go.
  w.seconds(0.2f);
  EXPECT_FALSE(hitchRef);

  float gap = (car.root->transform().position() - trailer.transform().position()).magnitude();
  car.drive(600);
  // The trailer starts near z -6.5, so reaching 4.5 means a tow of about 11. The limit of 15 s
  // keeps a stuck car from looping forever.
  for (int i = 0; i < 15 * 60 && trailer.transform().position().z < 4.5f; ++i) w.step();
  car.drive(0);
  car.brake(5000);
  w.seconds(1);
  float towed = trailer.transform().position().z;
  EXPECT_GT(towed - stood.z, 11.0f);
  EXPECT_NEAR((car.root->transform().position() - trailer.transform().position()).magnitude(), gap, 0.3f);
  // Only the trailer stands in the corner: the car is past it.
  ASSERT_GT(car.root->transform().position().z - 2.1f, 7.0f);
  // The trailer is 3 long, so its tail is 1.5 behind its centre. A tail short of 7 means it still
  // overlaps the corner after braking.
  ASSERT_LT(towed - 1.5f, 7.0f);
  EXPECT_TRUE(referee.t0);
}

}  // namespace
}  // namespace bus::test
