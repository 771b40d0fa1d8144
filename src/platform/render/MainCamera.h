#pragma once
// The main camera: the first enabled camera on an active object tagged "MainCamera".

namespace bus {

class Scene;
class Camera;

/// Null when the scene has none.
Camera* findMainCamera(const Scene& scene);

}  // namespace bus
