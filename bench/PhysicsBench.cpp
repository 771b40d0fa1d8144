// One fixed physics step of a driving scene: a four-wheeled bus pulling a trailer, 50 static boxes
// and 20 zones, on the Bullet backend.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/physics/BulletPhysics.h"
#include "game/GameRegistry.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace {

using namespace bus;

// The scene is put together in code, and the backend is then stepped directly, so scripts and the
// rest of a runtime frame stay out of the time. Bus and trailer each get a box, wheels as child
// objects through addWheel, and a body; a joint couples the two. The bus's wheels are added front
// pair first, and the motor torque is later set by index into that order. An untimed run-up comes
// before the measured steps, which carry on from the state it leaves.
void addWheel(Scene& scene, GameObject& parent, Vec3 at, float spring) {
  GameObject& w = scene.createObject("Wheel", &parent.transform());
  w.transform().setLocalPosition(at);
  auto& wc = w.addComponent<WheelCollider>();
  wc.radius = 0.45f;
  wc.spring = spring;
  wc.damper = spring / 10;
  wc.forceAppPointDistance = 0.5f;
}

void BM_PhysicsStep(benchmark::State& state) {
  Registry registry;
  registerGame(registry);
  engine::Runtime runtime(registry, nullptr, {});
  auto owned = std::make_unique<engine::BulletPhysics>();
  // Taken before the move below: the runtime then owns the backend, and this reference stays good
  // because the object itself does not move.
  engine::BulletPhysics& physics = *owned;
  runtime.setPhysics(std::move(owned));
  Scene& scene = runtime.scene();

  scene.createObject("Ground").addComponent<PlaneCollider>();
  for (int i = 0; i < 50; ++i) {
    GameObject& o = scene.createObject("Box" + std::to_string(i));
    // Whole-number division puts the boxes in pairs, one on each side: boxes 4 and 5 both stand at
    // z = 20, at x = -8 and 8.
    o.transform().setPosition({(i % 2 ? 8.0f : -8.0f), 1, 10.0f * (i / 2)});
    o.addComponent<BoxCollider>().size = {2, 2, 2};
  }
  for (int i = 0; i < 20; ++i) {
    GameObject& o = scene.createObject("Zone" + std::to_string(i));
    o.transform().setPosition({0, 1, 25.0f * i});
    auto& c = o.addComponent<BoxCollider>();
    c.size = {6, 3, 6};
    // A trigger reports overlaps without blocking, so the zones can lie in the bus's path.
    c.isTrigger = true;
  }
  GameObject& bus = scene.createObject("Bus");
  bus.transform().setPosition({0, 0.6f, 0});
  auto& busBox = bus.addComponent<BoxCollider>();
  busBox.size = {2.5f, 2.4f, 11};
  busBox.center = {0, 1.4f, 0};
  for (Vec3 at : {Vec3{-1, 0, 3.8f}, Vec3{1, 0, 3.8f}, Vec3{-1, 0, -3.2f}, Vec3{1, 0, -3.2f}})
    addWheel(scene, bus, at, 200000);
  auto& busBody = bus.addComponent<RigidBody>();
  busBody.setMass(12000);
  GameObject& trailer = scene.createObject("Trailer");
  trailer.transform().setPosition({0, 0.6f, -10});
  auto& trailerBox = trailer.addComponent<BoxCollider>();
  trailerBox.size = {2.4f, 2, 6};
  trailerBox.center = {0, 1.2f, 0};
  for (Vec3 at : {Vec3{-1, 0, -1.5f}, Vec3{1, 0, -1.5f}}) addWheel(scene, trailer, at, 80000);
  trailer.addComponent<RigidBody>().setMass(3000);
  auto& joint = trailer.addComponent<ConfigurableJoint>();
  // In world terms z is -10 + 4.5 = -5.5, the rear face of the bus's 11-long box, and the height
  // is 0.6 + 0.8 = 1.4.
  joint.anchor = {0, 0.8f, 4.5f};
  joint.xMotion = joint.yMotion = joint.zMotion = JointMotion::Locked;
  joint.connectedBody = &busBody;
  auto wheels = bus.getComponentsInChildren<WheelCollider>();
  // Meant for the pair at z = -3.2, so the order of the wheel list above matters.
  wheels[2]->motorTorque = wheels[3]->motorTorque = 1400;

  // 50 steps of 0.02 s make one simulated second.
  for (int i = 0; i < 50; ++i) physics.step(scene, 0.02f);  // settled and rolling
  for (auto _ : state) physics.step(scene, 0.02f);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
