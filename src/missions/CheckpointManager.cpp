/*
 * Shows one checkpoint of the chain and aims the player's flasher at it. begin sets up the first
 * marker and the flasher; after that, NextCheckpoint, called by the Checkpoint the player enters,
 * advances the index and moves both on.
 */
#include "missions/CheckpointManager.h"

#include "driving/FlashLight.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace bus {

void CheckpointManager::describe(ClassBuilder<CheckpointManager>& c) {
  c.field("currentCheckpoint", &CheckpointManager::currentCheckpoint)
      .field("checkpoints", &CheckpointManager::checkpoints)
      .field("fLight", &CheckpointManager::fLight)
      .op("NextCheckpoint", &CheckpointManager::NextCheckpoint);
}

GameObject* CheckpointManager::at(int index) const {
  if (index < 0 || index >= static_cast<int>(checkpoints.size())) return nullptr;
  return checkpoints[static_cast<std::size_t>(index)].get();
}

void CheckpointManager::hideAll() {
  for (const auto& c : checkpoints) setActive(c, false);
}

void CheckpointManager::onBegin() { startRoutine("begin", begin()); }

TimedRoutine CheckpointManager::begin() {
  hideAll();
  // The marker shown is the one the flasher points at, also when the level starts further on.
  if (GameObject* first = at(currentCheckpoint)) first->setActive(true);
  // The marker is already on show before this wait, so it does not depend on finding a player or a
  // flasher.
  co_await endOfFrame();
  GameObject* player = scene().findWithTag("Player");
  if (!player) co_return;
  fLight = player->getComponent<FlashLight>();
  FlashLight* flasher = fLight.get();
  GameObject* target = at(currentCheckpoint);
  if (!flasher || !target) co_return;
  flasher->tTarget = &target->transform();
  flasher->isActive = true;
}

void CheckpointManager::NextCheckpoint() {
  currentCheckpoint += 1;
  hideAll();
  GameObject* next = at(currentCheckpoint);
  // With three checkpoints, index 3 ends the chain: the markers stay hidden and the flasher keeps
  // its last target.
  if (!next) return;
  next->setActive(true);
  if (FlashLight* flasher = fLight.get()) flasher->tTarget = &next->transform();
}

}  // namespace bus
