#pragma once
// Draws the scene through every enabled camera: primitive meshes in their material colours, lit by
// the first directional light and the ambient light, over a sky blended by the skybox's "_Blend".

#include <array>

#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace bus::engine {

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void draw(Scene& scene, const RenderSettings& settings, int width, int height);

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0;
    int vertices = 0;
  };
  void build(PrimitiveMesh kind);

  unsigned program_ = 0;
  std::array<Mesh, 7> meshes_{};
};

}  // namespace bus::engine
