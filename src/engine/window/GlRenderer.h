#pragma once
// Draws the scene through every enabled camera: primitive meshes in their material colours, lit by
// the first directional light, the ambient light and the nearest lamps, glowing by their materials,
// over a sky blended by the skybox's "_Blend". Interpolating bodies are drawn between their steps.

#include <array>
#include <span>

#include "engine/Runtime.h"
#include "engine/window/BodyInterpolator.h"
#include "platform/render/MeshRenderer.h"

namespace bus::engine {

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Draws the runtime's scene as its last step left it.
  void draw(Runtime& runtime, int width, int height);

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0;
    int vertices = 0;
  };
  /// A point or spot light as drawn: where it is, colour times intensity, and its reach.
  struct Lamp {
    Vec3 position, direction, colour;
    float range = 0;
    bool spot = false;
  };
  struct Uniforms {
    int mvp, model, color, emission, lightDir, lightIntensity, ambient, viewPosition;
    int lampCount, lampPosition, lampColor, lampDirection, lampRange, lampSpot;
  };
  void build(PrimitiveMesh kind);
  void setLamps(std::span<const Lamp* const> lamps);

  unsigned program_ = 0;
  Uniforms uniforms_{};
  std::array<Mesh, 7> meshes_{};
  BodyInterpolator motion_;
};

}  // namespace bus::engine
