#pragma once
// A bus built in code for component tests: body, controller, engine sound, four wheel colliders with
// visible models, lamps and the tail-lamp material. No physics backend: tests set the body's
// velocity by hand.

#include <memory>

#include "driving/VehicleAudio2017.h"
#include "driving/VehicleController2017.h"
#include "platform/assets/Material.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "support/TestScene.h"

namespace bus::test {

constexpr float kMph = 2.2369363f;

struct TestBus {
  GameObject* root = nullptr;
  RigidBody* body = nullptr;
  VehicleController2017* car = nullptr;
  VehicleAudio2017* audio = nullptr;
  AudioSource* engine = nullptr;
  WheelCollider* wheels[4] = {};
  Light* brakeLamp = nullptr;
  Light* reverseLamp = nullptr;
  std::shared_ptr<Material> tail = std::make_shared<Material>();

  explicit TestBus(TestScene& t, int wheelCount = 4) {
    root = &t.object("Bus");
    root->setTag("Player");
    body = &root->addComponent<RigidBody>();
    engine = &root->addComponent<AudioSource>();
    audio = &root->addComponent<VehicleAudio2017>();
    car = &root->addComponent<VehicleController2017>();
    car->canControll = true;
    car->gearsPower = {2, 1.5f, 1.2f, 1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < wheelCount; ++i) {
      GameObject& w = t.object("Wheel" + std::to_string(i), root);
      wheels[i] = &w.addComponent<WheelCollider>();
      car->Wheel_Colliders.push_back(wheels[i]);
      car->Wheel_Transforms.push_back(t.object("Model" + std::to_string(i), root).transform());
    }
    brakeLamp = &t.object("BrakeLamp", root).addComponent<Light>();
    reverseLamp = &t.object("ReverseLamp", root).addComponent<Light>();
    car->brakeLights = {brakeLamp};
    car->reverseLights = {reverseLamp};
    car->lightMaterial = tail;
  }

  /// Forward speed in mph along the bus's own z axis (negative: rolling backwards).
  void setSpeed(float mph) { body->setVelocity(root->transform().forward() * (mph / kMph)); }
};

}  // namespace bus::test
