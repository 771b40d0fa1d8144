/*
 * Builds small physics scenes for tests. Constructing the world hands a Bullet backend to the
 * runtime and keeps a raw pointer to it; the builders then add objects with colliders, and for
 * balls and cars a body, and seconds() advances the scene by whole frames. A recorder put on an
 * object turns the reports it gets into text that a test can count.
 */
#pragma once
// A scene on the Bullet backend, with builders for ground, boxes and a small test vehicle.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BulletPhysics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "support/TestScene.h"

namespace bus::test {

/// Writes down every zone and hit report its object gets.
class PhysicsRecorder : public SceneComponent {
 public:
  std::vector<std::string> events;  // "enter Other", "stay Other", "exit Other", "hit Other"
  // Holds the full reports in the order they came, so the nth entry here belongs to the nth "hit"
  // line in events.
  std::vector<Collision> hits;
  void onZoneEnter(Collider& c) override { events.push_back("enter " + c.gameObject().name()); }
  void onZoneStay(Collider& c) override { events.push_back("stay " + c.gameObject().name()); }
  void onZoneExit(Collider& c) override { events.push_back("exit " + c.gameObject().name()); }
  void onHit(const Collision& h) override {
    // A report may carry no object; it is then logged as "hit ?" instead of reading through a null
    // pointer.
    events.push_back("hit " + (h.gameObject ? h.gameObject->name() : std::string("?")));
    hits.push_back(h);
  }
  // Matches the whole text, so "enter Box" does not count "enter Box2".
  int count(const std::string& e) const {
    int n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }
};

// A handle that owns nothing: copies refer to the same vehicle. The pointers are null until
// PhysicsWorld::car() fills them, and the methods use them unchecked.
struct Car {
  GameObject* root = nullptr;
  RigidBody* body = nullptr;
  std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right

  // Rear wheels only, and each gets the full torque rather than half. Brake torque stays as
  // brake() left it, so call brake(0) before driving off again.
  void drive(float torque) { wheels[2]->motorTorque = wheels[3]->motorTorque = torque; }
  void brake(float torque) {
    for (WheelCollider* w : wheels) w->brakeTorque = torque;
  }
  void steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
  // The part of the velocity along the car's nose: negative in reverse, and untouched by a purely
  // sideways slide.
  float forwardSpeed() const { return Vec3::Dot(body->velocity(), root->transform().forward()); }
};

class PhysicsWorld : public TestScene {
 public:
  PhysicsWorld() {
    auto physics = std::make_unique<engine::BulletPhysics>();
    // Must be read before the move below, which leaves the unique_ptr null.
    bullet = physics.get();
    runtime().setPhysics(std::move(physics));
  }

  engine::BulletPhysics* bullet;

  // Assumes 60 frames a second. Adding a half rounds to the nearest frame: 0.33 s gives 19.8, then
  // 20.3, so 20 frames where plain truncation would give 19.
  void seconds(float s) { step(static_cast<int>(s * 60.0f + 0.5f)); }

  GameObject& ground(Quat tilt = Quat::identity()) {
    GameObject& g = object("Ground");
    g.transform().setRotation(tilt);
    g.addComponent<PlaneCollider>();
    return g;
  }

  // Adds no RigidBody; a test that wants a moving box adds one to the returned object.
  GameObject& box(std::string name, Vec3 pos, Vec3 size, bool trigger = false) {
    GameObject& o = object(std::move(name));
    o.transform().setPosition(pos);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }

  RigidBody& ball(std::string name, Vec3 pos, float radius = 0.5f, float mass = 1) {
    GameObject& o = object(std::move(name));
    o.transform().setPosition(pos);
    o.addComponent<SphereCollider>().radius = radius;
    auto& b = o.addComponent<RigidBody>();
    b.setMass(mass);
    return b;
  }

  /// A 1.5 t car, 4.2 m long, standing on its wheels at `pos`, facing `rot`'s forward.
  Car car(Vec3 pos, Quat rot = Quat::identity(), std::string name = "Car") {
    Car c;
    c.root = &object(std::move(name));
    c.root->setTag("Player");
    c.root->transform().setPosition(pos);
    c.root->transform().setRotation(rot);
    auto& box = c.root->addComponent<BoxCollider>();
    // Raised by 0.5, the 0.8 high hull spans 0.1 to 0.9 above the root, which clears the wheel
    // centres at height 0.
    box.size = {1.8f, 0.8f, 4.2f};
    box.center = {0, 0.5f, 0};
    // The order must match Car::wheels, since drive() and steer() pick wheels by index.
    const Vec3 spots[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = object(names[i], c.root);
      w.transform().setLocalPosition(spots[i]);
      auto& wc = w.addComponent<WheelCollider>();
      wc.radius = 0.35f;
      wc.suspensionDistance = 0.3f;
      wc.spring = 35000;
      wc.damper = 4500;
      wc.forceAppPointDistance = 0.3f;
      c.wheels[static_cast<std::size_t>(i)] = &wc;
    }
    c.body = &c.root->addComponent<RigidBody>();
    c.body->setMass(1500);
    // This is 0.4 below the middle of the hull; a low centre makes the car harder to tip in turns.
    c.body->setCenterOfMass({0, 0.1f, 0});
    return c;
  }
};

}  // namespace bus::test
