#pragma once
// The frame record: what a frame did that fields do not show, one line an event, in frame order:
//
//   [12] render: Main Camera/Mirror depth 1 at [0, 1.2, 3] ...    a camera render
//   [12] ads: serving: banner load requested                       a call to an ad SDK
//
// Channels are switched on one by one (`--trace render,ads`), so a record holds only what was asked
// for and costs nothing otherwise. The same record comes out headless and in a window, and two runs
// of one recording write the same lines. docs/trace.md shows each channel.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace bus {
class App;
class Camera;
class Scene;
struct RenderSettings;
struct Rgba;
struct Texture;
struct Time;
}  // namespace bus

namespace bus::engine {

enum class TraceChannel : std::uint32_t {
  Render = 1u << 0,
  Texture = 1u << 1,
  Overlay = 1u << 2,
  Platform = 1u << 3,
  Scene = 1u << 4,
  Audio = 1u << 5,
  Ads = 1u << 6,
};

/// A number as records and watches print it: three decimals at most, trailing zeros dropped, so
/// that noise below a millimetre prints nothing.
std::string formatNumber(double v);
std::string formatVec(Vec3 v);

class Trace {
 public:
  static constexpr std::uint32_t kAll = (1u << 7) - 1;
  /// "render,ads" or "all"; false, naming the unknown channel, otherwise.
  static bool parseChannels(std::string_view list, std::uint32_t& mask, std::string& error);
  static const char* channelName(TraceChannel c);

  /// Starts recording the channels of `mask`, each line to `sink` (without its line break).
  void open(std::uint32_t mask, std::function<void(const std::string&)> sink);
  bool on(TraceChannel c) const { return (mask_ & static_cast<std::uint32_t>(c)) != 0; }
  void setFrame(int frame) { frame_ = frame; }
  /// "[frame] channel: text".
  void write(TraceChannel c, std::string_view text) const;

  /// What the scene channel shows of the scene about to be replaced: lines the program supplies
  /// (the objects its watches name).
  void setSnapshot(std::function<std::vector<std::string>(const Scene&)> snapshot) {
    snapshot_ = std::move(snapshot);
  }
  /// Writes a scene load, with the snapshot of the scene it replaces.
  void sceneLoad(const Scene& replaced, std::string_view from, std::string_view to) const;
  /// Writes a camera render; `depth` 0 for the frame's pass, 1 and more for renders nested inside it.
  void cameraRender(const Camera& camera, const RenderSettings& settings, int depth, int drawn) const;

 private:
  std::uint32_t mask_ = 0;
  int frame_ = 0;
  std::function<void(const std::string&)> sink_;
  std::function<std::vector<std::string>(const Scene&)> snapshot_;
};

/// Watches state that the game sets without a call the engine sees (the platform's settings, render
/// textures, sound sources) and writes each change at the end of a frame.
class StateTracer {
 public:
  void frame(const Trace& trace, Scene& scene, const RenderSettings& rendering, const Time& time, const App& app);

 private:
  void platform(const Trace& trace, const RenderSettings& rendering, const Time& time, const App& app);
  void textures(const Trace& trace, Scene& scene);
  void audio(const Trace& trace, Scene& scene);

  std::map<std::string, std::string> platform_;
  struct KnownTexture {
    std::weak_ptr<Texture> texture;
    std::string name;
    int width = 0, height = 0;
  };
  std::vector<KnownTexture> textures_;
  struct KnownSource {
    bool playing = false;
    int shots = 0;
    std::string path;
  };
  std::map<int, KnownSource> sources_;
  std::size_t urls_ = 0;
};

}  // namespace bus::engine
