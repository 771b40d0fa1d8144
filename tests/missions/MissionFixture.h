/*
 * Supplies parking tests with a wired-up ParkingManager and everything it shows or switches. Tests
 * set its parking flags directly, with no trigger or collision involved, advance the scene by
 * frames, and then read the menus, labels, sounds and store. The manager sits on an inactive
 * object until the constructor has filled in its fields, so it starts with the first step a test
 * takes.
 */
#pragma once
// A parking level built in code: the referee with its menus, labels and marker, and the player's
// bus, on frames of a quarter second so that clock arithmetic is exact.

#include <memory>
#include <string>

#include "missions/ParkingManager.h"
#include "platform/assets/AudioClip.h"
#include "platform/assets/Material.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/widgets/Text.h"
#include "support/TestScene.h"

namespace bus::test {

// 0.25 has an exact binary form, so adding up frames brings no rounding error and four of them
// make exactly one second.
inline engine::RuntimeOptions quarterSecondFrames() {
  engine::RuntimeOptions o;
  o.frameSeconds = 0.25f;
  return o;
}

// Members are initialised in the order they are declared: t must stay first, as the objects are
// created in it, and referee must stay ahead of m.
struct Level {
  TestScene t{nullptr, quarterSecondFrames()};
  GameObject& referee = t.object("Referee");
  ParkingManager& m;
  GameObject& finishMenu = t.object("FinishMenu");
  GameObject& failedMenu = t.object("FailedMenu");
  GameObject& countPanel = t.object("CountPanel");
  GameObject& controls = t.object("Controls");
  GameObject& timeMenu = t.object("TimeMenu");
  GameObject& star1 = t.object("Star1");
  GameObject& star2 = t.object("Star2");
  GameObject& star3 = t.object("Star3");
  Text& countDown = label("CountDown");
  Text& collisions = label("Collisions");
  Text& score = label("Score");
  Text& best = label("Best");
  Text& current = label("Current");
  Text& clock = label("Clock");
  MeshRenderer& marker = t.object("Marker").addComponent<MeshRenderer>();
  AudioSource& alarm = t.object("Alarm").addComponent<AudioSource>();
  GameObject& bus = t.object("Bus");
  RigidBody& body = bus.addComponent<RigidBody>();
  std::shared_ptr<AudioClip> won = std::make_shared<AudioClip>(AudioClip{"won", 1});
  std::shared_ptr<AudioClip> lost = std::make_shared<AudioClip>(AudioClip{"lost", 1});

  // The comma expression switches the referee off before the manager is added, which keeps the
  // manager from starting with empty fields.
  explicit Level(bool timed = false, float minutes = 0, float seconds = 59)
      : m((referee.setActive(false), referee.addComponent<ParkingManager>())) {
    referee.setTag("Manager");
    bus.setTag("Player");
    // Hidden here so that a test can see them appear. Controls and the time menu stay active, so
    // that a test can see them go.
    for (GameObject* o : {&finishMenu, &failedMenu, &countPanel, &star1, &star2, &star3}) o->setActive(false);
    marker.setSharedMaterial(std::make_shared<Material>());
    m.FinishMenu = finishMenu;
    m.FailedMenu = failedMenu;
    m.TimerCountMen = countPanel;
    m.Controller = controls;
    m.TimeDownMenu = timeMenu;
    m.star1 = star1;
    m.star2 = star2;
    m.star3 = star3;
    m.CountDownText = countDown;
    m.CollistionCountText = collisions;
    m.FinishScoreText = score;
    m.bestTime = best;
    m.currentTime = current;
    m._text = clock;
    m.ParkRenderer = marker;
    m.AlarmSound = alarm;
    m.clipSucces = won;
    m.clipLost = lost;
    m.timeLimit = timed;
    m.minutes = minutes;
    m.seconds = seconds;
    referee.setActive(true);
  }

  Text& label(const std::string& name) { return t.object(name).addComponent<Text>(); }

  // Parked means all six flags at once. A test that wants the bus partly out clears one of them
  // afterwards.
  void park(bool in) { m.t0 = m.t1 = m.t2 = m.t3 = m.tFront = m.tBack = in; }
  // Four frames a second, with 0.5 added so that the cut to int rounds to the nearest frame: 3.75
  // s gives 15 frames.
  void seconds(float s) { t.step(static_cast<int>(s * 4 + 0.5f)); }
  int key(const char* k) { return t.store().getInt(k); }
  // The fixture puts no AudioSource on the referee, so this finds one only after the manager has
  // played a result.
  AudioSource* result() { return referee.getComponent<AudioSource>(); }
};

}  // namespace bus::test
