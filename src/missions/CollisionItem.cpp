/*
 * Turns a hit by the player's vehicle into a collision counted on the shared ParkingManager, so
 * the limit spans the obstacles of a level while the cooldown belongs to one obstacle. onHit
 * filters the hit, counts it, lets a subclass react through onCounted, starts the cooldown and
 * fails the level at the limit.
 */
#include "missions/CollisionItem.h"

#include <string>

#include "missions/ParkingManager.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

namespace {
constexpr int kFailingCollision = 4;
constexpr float kCoolDownSeconds = 3.0f;
}  // namespace

void CollisionItem::describe(ClassBuilder<CollisionItem>& c) {
  c.field("triggerManager", &CollisionItem::triggerManager).field("CanCollid", &CollisionItem::CanCollid);
}

void CollisionItem::onBegin() {
  GameObject* referee = scene().findWithTag("Manager");
  triggerManager = referee ? referee->getComponent<ParkingManager>() : nullptr;
}

void CollisionItem::onHit(const Collision& hit) {
  // True blocks counting; coolDown sets it back to false.
  if (CanCollid) return;
  GameObject* other = hit.gameObject.get();
  if (!other || !other->compareTag("Player")) return;
  ParkingManager* m = triggerManager.get();
  // Once the level is over (finished, timed out, or failed and its referee gone) a hit counts nothing.
  if (!m || !m->running()) return;
  m->CollisionCount += 1;
  KeyValueStore& s = store();
  s.setInt(keys::TotalCollisions, s.getInt(keys::TotalCollisions) + 1);
  if (AudioSource* alarm = m->AlarmSound.get()) alarm->Play();
  onCounted();
  CanCollid = true;
  startRoutine("coolDown", coolDown());
  setText(m->CollistionCountText, std::to_string(m->CollisionCount));
  // Counts 1 to 3 let the level go on; the hit that makes it 4 fails it.
  if (m->CollisionCount < kFailingCollision) return;
  setActive(m->FailedMenu, true);
  setActive(m->Controller, false);
  freezePlayer(scene());
  s.setInt(keys::TotalFailed, s.getInt(keys::TotalFailed) + 1);
  // Comes last, because the steps above still read the manager's fields.
  scene().destroy(*m);
}

TimedRoutine CollisionItem::coolDown() {
  co_await waitSeconds(kCoolDownSeconds);
  CanCollid = false;
}

}  // namespace bus
