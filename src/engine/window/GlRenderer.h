#pragma once
// Draws the scene through every enabled camera: primitive meshes in their material colours and
// textures (offset, scaled, tinted), lit by the first directional light, the ambient light and the
// lamps that reach them, glowing by their materials, in the scene's fog, over a sky blended by the skybox's
// "_Blend" (1 by day, 0 at night); trails and particles too. Cameras with a target texture draw
// into it first, so that materials sampling it (a mirror's "_ReflectionTex") show this frame.
// Interpolating bodies are drawn between their steps. Back faces are culled (the other way round
// while a mirror reflects); planes and quads show both sides. A sun that casts shadows draws them
// from a shadow map around the screen's camera, as far as the quality level reaches.
// Meshes of one kind and look are drawn together, instanced, and only those inside each view.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/Runtime.h"
#include "engine/window/BodyInterpolator.h"
#include "engine/window/TextureCache.h"
#include "engine/window/WindowRenderer.h"
#include "platform/render/Light.h"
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
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indices = 0;
    bool twoSided = false;
  };
  /// A point or spot light as drawn: where it is, colour times intensity, and its reach.
  struct Lamp {
    Vec3 position, direction, colour;
    float range = 0;
    bool spot = false;
  };
  struct Uniforms {
    int viewProjection, lightDir, lightIntensity, ambient, viewPosition;
    int lampPosition, lampColor, lampDirection, lampGrid, lampGridPlace;
    int mainTexture, reflection, viewportSize;
    int fogMode, fogColor, fogParams;
    int shadowMatrix, shadowMap;
  };
  /// Features of a shader variant; above them, how many lamps each pixel tries (0 to 8).
  enum Feature { kTexture = 1, kReflection = 2, kShadow = 4, kFog = 8 };
  static constexpr int kLampsShift = 4;
  struct Program {
    unsigned id = 0;
    Uniforms uniforms{};
    /// The view whose uniforms it holds.
    unsigned long long stamp = 0;
  };
  /// What every program of a view is given.
  struct FrameState {
    Mat4 viewProjection;
    Vec3 eye;
    Vec2 viewport;
    Vec3 lightDir, ambient, fogColor, fogParams, lampGridPlace;
    float lightIntensity = 0;
    int fogMode = 0;
    std::vector<float> lampPosition, lampColor, lampDirection;
  };
  /// One instance as the vertex shader reads it.
  struct Instance {
    float model[16];
    float colour[4];
    float glow[3];
    float uv[4];
  };
  /// What a mesh needs is the same through every camera, so it is worked out once a frame.
  struct Item {
    const GameObject* object;
    PrimitiveMesh mesh;
    Vec3 centre;
    float radius;
    /// Half the size of its box along the world's axes, about `centre`.
    Vec3 extent;
    unsigned texture = 0, reflection = 0;
    /// `flat`: lying flat, too thin to shade anything; `layer`: far wider than tall (the ground, a
    /// road, a kerb, a marking).
    bool blended = false, flipped = false, casts = true, flat = false, layer = false;
    /// The most lamps that reach one patch of ground under it.
    std::uint8_t lamps = 0;
    Instance instance;
  };
  /// A texture cameras draw into: its framebuffer, colour texture and depth buffer.
  struct Target {
    std::weak_ptr<Texture> texture;
    unsigned fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
  };
  /// A run of instances drawn in one call.
  struct Batch {
    PrimitiveMesh mesh;
    /// 0 full, 1 coarse, 2 tiny.
    std::uint8_t detail;
    unsigned texture, reflection;
    bool flipped;
    std::uint8_t lamps;
    std::size_t first, count;
  };
  /// The frame's sun (the first directional light) and its lamps, nearest first.
  struct Lights {
    const Light* sun = nullptr;
    Vec3 sunDirection{0.3f, -1, 0.4f};
    float sunIntensity = 0.8f;
    std::vector<Lamp> lamps;
  };
  void build(PrimitiveMesh kind, int detail);
  static const Camera* screenCamera(const Scene& scene, std::span<Camera* const> cameras);
  /// The lights, with the lamps placed on the grid around the screen's camera at `eye`.
  Lights gatherLights(Scene& scene, const RenderSettings& settings, Vec3 eye, Vec3 forward);
  /// Every mesh drawn this frame, into items_.
  void gatherItems(Scene& scene);
  /// The uniforms every view of the frame shares: the sun, ambient light, fog and lamps.
  void setFrameState(const RenderSettings& settings, const Lights& lights);
  void unbindAll();
  /// The GL texture a material slot samples: a render target's picture, or the slot's pixels.
  unsigned textureOf(const std::shared_ptr<Texture>& t);
  Target* targetOf(const std::shared_ptr<Texture>& t);
  void dropTargets();
  /// The items a view of `vp` sees (through `mask`), as batches over instances_ uploaded for it.
  void gather(const Mat4& vp, int mask, Vec3 eye, bool shadowCasters, std::vector<Batch>& opaque,
              std::vector<Batch>& blended, float pixelsPerRadian);
  void drawBatches(std::span<const Batch> batches, bool invert, bool culling, bool depthOnly);
  /// The variant with `features` (and the frame's own), compiled on first use.
  Program& programFor(int features);
  /// Switches to that variant, giving it the view's uniforms if it has not had them.
  void use(int features);
  /// The sun's shadow map, `reach` metres around the screen's camera at `eye` looking along
  /// `forward`; `soft` filters its edges.
  void drawShadowMap(Vec3 lightDir, int size, float reach, bool soft, Vec3 eye, Vec3 forward);
  /// Sorts `lamps` onto the cells of the grid around `focus`, at most `perCell` to a cell, nearest
  /// first, and uploads it.
  void placeLamps(std::span<const Lamp> lamps, Vec3 focus, std::size_t perCell);
  /// The most lamps listed in one cell of the grid under the box at `centre` reaching `extent`
  /// along the world's axes.
  std::uint8_t lampsOver(Vec3 centre, Vec3 extent) const;
  /// One view of the scene into the bound framebuffer of `width` × `height`.
  void drawView(const Camera& cam, const Mat4& view, const Mat4& proj, int width, int height, Rgba sky,
                bool invertCulling);
  /// Trails and particles as triangles built for this view, in `colour`, lit by the sun.
  void drawStrip(std::span<const Vec3> positions, Rgba colour);

  std::array<Program, (9 << kLampsShift)> programs_{};
  unsigned depthProgram_ = 0;
  int depthViewProjection_ = -1;
  int frameFeatures_ = 0;
  FrameState state_;
  unsigned long long stamp_ = 0;
  /// By detail (full, coarse, tiny), then kind; only round kinds have the lesser ones.
  std::array<std::array<Mesh, 7>, 3> meshes_{};
  Mesh stream_{};
  unsigned instanceBuffer_ = 0;
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  bool shadowOn_ = false, shadowSoft_ = false;
  /// The lamp grid: its texture, its corner on the ground and whether it holds any lamp; per cell
  /// kMaxLamps lamp indices, and while filling, how far each is; how many each cell lists.
  unsigned lampGridTexture_ = 0;
  float lampGridX_ = 0, lampGridZ_ = 0;
  bool lampsOn_ = false;
  std::vector<std::uint8_t> lampGrid_;
  std::vector<float> lampGridDistance_;
  std::vector<std::uint8_t> lampCount_;
  Mat4 shadowMatrix_;
  BodyInterpolator motion_;
  TextureCache pictures_{true};
  std::unordered_map<const Texture*, Target> targets_;
  std::vector<Item> items_;
  std::vector<std::pair<float, std::size_t>> order_;
  std::vector<Instance> instances_;
  std::vector<std::uint8_t> detail_;
  Scene* scene_ = nullptr;
};

}  // namespace bus::engine
