#pragma once
// Draws the scene through every enabled camera: primitive meshes in their material colours and
// textures (offset, scaled, tinted), lit by the first directional light, the ambient light and the
// nearest lamps, glowing by their materials, in the scene's fog, over a sky blended by the skybox's
// "_Blend" (1 by day, 0 at night); trails and particles too. Cameras with a target texture draw
// into it first, so that materials sampling it (a mirror's "_ReflectionTex") show this frame.
// Interpolating bodies are drawn between their steps.

#include <array>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/Runtime.h"
#include "engine/window/BodyInterpolator.h"
#include "engine/window/TextureCache.h"
#include "engine/window/WindowRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace bus::engine {

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Draws the runtime's scene as its last step left it: first the views asked for by a camera's
  /// own Render, into their textures, then every enabled camera.
  void draw(Runtime& runtime, int width, int height, std::span<const CameraView> requested = {});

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
    int uvTransform, useTexture, mainTexture, useReflection, reflection, viewportSize;
    int fogMode, fogColor, fogParams;
  };
  /// What a mesh needs is the same through every camera, so it is worked out once a frame.
  struct Item {
    const GameObject* object;
    const Mesh* mesh;
    Mat4 model;
    Rgba colour;
    Vec3 glow;
    std::array<float, 4> uv{1, 1, 0, 0};
    unsigned texture = 0, reflection = 0;
    std::array<const Lamp*, 8> lamps{};
    std::size_t lampCount = 0;
  };
  /// A texture cameras draw into: its framebuffer, colour texture and depth buffer.
  struct Target {
    std::weak_ptr<Texture> texture;
    unsigned fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
  };
  void build(PrimitiveMesh kind);
  void setLamps(std::span<const Lamp* const> lamps);
  /// The GL texture a material slot samples: a render target's picture, or the slot's pixels.
  unsigned textureOf(const std::shared_ptr<Texture>& t);
  Target* targetOf(const std::shared_ptr<Texture>& t);
  void dropTargets();
  /// One view of the scene into the bound framebuffer of `width` × `height`.
  void drawView(const Camera& cam, const Mat4& view, const Mat4& proj, int width, int height, Rgba sky);
  /// Trails and particles as triangles built for this view, in `colour`, lit by the sun.
  void drawStrip(std::span<const Vec3> positions, Rgba colour, const Mat4& vp);

  unsigned program_ = 0;
  Uniforms uniforms_{};
  std::array<Mesh, 7> meshes_{};
  Mesh stream_{};
  BodyInterpolator motion_;
  TextureCache pictures_{true};
  std::unordered_map<const Texture*, Target> targets_;
  std::vector<Item> items_;
  Scene* scene_ = nullptr;
};

}  // namespace bus::engine
