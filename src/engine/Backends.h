#pragma once
// What a backend supplies to the runtime that shows its game: the program that builds the runtime
// picks them (headless, window, or a test's fakes); whatever it leaves empty runs headless.

#include <functional>
#include <memory>

#include "engine/PhysicsBackend.h"
#include "engine/Trace.h"
#include "engine/ads/SimulatedAds.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/render/RenderSettings.h"

namespace bus::engine {

/// A renderer as the runtime drives it: the frame's render pass, besides a camera's own Render.
class FrameRenderer : public Renderer {
 public:
  /// The frame's render phase: every enabled camera draws, then visibility changes are reported.
  virtual void renderFrame() = 0;
  /// Where camera renders are recorded; the runtime's, for as long as the renderer lives.
  virtual void setTrace(const Trace* trace) { trace_ = trace; }

 protected:
  const Trace* trace_ = nullptr;
};

/// Sound as the runtime drives it: after each frame it hears what the scene's sources play now.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Called once per frame, on the game's thread, after the frame's components ran.
  virtual void update(Scene& scene) = 0;
};

/// The headless default: no device, nothing heard; the sources still keep their own time.
class SilentAudio final : public AudioBackend {
 public:
  void update(Scene&) override {}
};

/// Makes the renderer of a runtime's scene; called once, when the runtime is built.
using RendererFactory = std::function<std::unique_ptr<FrameRenderer>(Scene&, RenderSettings&)>;

struct Backends {
  /// Quit, links, resolution, the device's files; null: a HeadlessApp.
  std::unique_ptr<App> app;
  /// Null: the headless render pass.
  RendererFactory renderer;
  /// Null: no physics (Runtime::setPhysics may still set it before the first frame).
  std::unique_ptr<PhysicsBackend> physics;
  /// Null: the simulated SDKs with this build's ad settings. Phones have the real SDKs; here both
  /// backends show the simulation (the window as placeholders).
  std::unique_ptr<SimulatedAds> ads;
  /// Null: SilentAudio.
  std::unique_ptr<AudioBackend> audio;
};

}  // namespace bus::engine
