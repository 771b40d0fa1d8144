#pragma once
// What the game's utility buttons do, written once: every component that offers Exit, SetTrue,
// SetFalse, ToggleObject, LoadLevel or OpenURL to its buttons calls these. A missing target does
// nothing.

#include <string_view>

namespace bus {

class GameObject;
class SceneComponent;

namespace buttons {

/// Quits the application.
void quit(SceneComponent& from);
void setTrue(GameObject* target);
void setFalse(GameObject* target);
/// Activates the target when its own flag is off, else deactivates it.
void toggle(GameObject* target);
/// Shows `loading` when there is one, then starts loading `scene` in the background.
void loadLevelAsync(SceneComponent& from, std::string_view scene, GameObject* loading = nullptr);
/// Shows `loading` when there is one, then switches to `scene` at the end of the frame.
void loadLevel(SceneComponent& from, std::string_view scene, GameObject* loading = nullptr);
/// Hands `url` to the platform to open as a link.
void openUrl(SceneComponent& from, std::string_view url);

}  // namespace buttons
}  // namespace bus
