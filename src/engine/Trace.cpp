/*
 * Turns what the game does into lines of text on named channels, which a mask switches on. Lines
 * go through Trace::write, which adds the frame number and channel name and hands the result to
 * the sink given to open. Scene loads and camera renders are written as they are reported, while
 * StateTracer compares the current state with what it remembers from earlier calls and writes the
 * differences. Numbers share one short format, so that equal values read the same wherever they
 * appear.
 */
#include "engine/Trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/headless/HeadlessApp.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace bus::engine {

namespace {

// Read in both directions: parseChannels turns names into bits, channelName turns a channel back
// into its name.
constexpr std::pair<const char*, TraceChannel> kChannels[] = {
    {"render", TraceChannel::Render},     {"texture", TraceChannel::Texture}, {"overlay", TraceChannel::Overlay},
    {"platform", TraceChannel::Platform}, {"scene", TraceChannel::Scene},     {"audio", TraceChannel::Audio},
    {"ads", TraceChannel::Ads},
};

std::string formatColor(Rgba c) {
  return "[" + formatNumber(c.r) + ", " + formatNumber(c.g) + ", " + formatNumber(c.b) + ", " + formatNumber(c.a) +
         "]";
}

/// Row by row: [[a, b, c, d], [...], ...].
std::string formatMatrix(const Mat4& m) {
  std::string s = "[";
  for (int row = 0; row < 4; ++row) {
    s += row ? ", [" : "[";
    for (int col = 0; col < 4; ++col) s += (col ? ", " : "") + formatNumber(m.at(row, col));
    s += "]";
  }
  return s + "]";
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string describeTexture(const Texture& t) {
  return inQuotes(t.name) + " " + std::to_string(t.width) + "x" + std::to_string(t.height) + " depth " +
         std::to_string(t.depthBits) + (t.isPowerOfTwo ? " power-of-two" : "");
}

// The enum value is the index, so the names must stand in the order of the enumerators, counted
// from zero.
const char* clearName(CameraClear c) { return EnumNames<CameraClear>::names[static_cast<std::size_t>(c)]; }

}  // namespace

std::string formatNumber(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  // In fixed notation a huge double runs to hundreds of digits and would be cut off by the buffer,
  // so from 1e9 on it gets six significant digits: 1234567890 becomes "1.23457e+09".
  if (std::fabs(v) >= 1e9) {
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  // The format always prints a point, which stops the stripping of zeros before it reaches the
  // whole part: "100.000" becomes "100." and then "100".
  if (s.back() == '.') s.pop_back();
  // A small negative such as -0.0001 rounds to "-0.000" and is stripped to "-0"; dropping the sign
  // keeps it equal to a plain zero.
  return s == "-0" ? "0" : s;
}

std::string formatVec(Vec3 v) {
  return "[" + formatNumber(v.x) + ", " + formatNumber(v.y) + ", " + formatNumber(v.z) + "]";
}

// Takes names separated by commas, without spaces, and gathers their bits: "render,audio" sets
// two. An unknown or empty word before a comma fails at once, leaving in the mask the bits found
// so far, so the mask counts only when the result is true. One trailing comma is accepted, because
// nothing is left to read after it.
bool Trace::parseChannels(std::string_view list, std::uint32_t& mask, std::string& error) {
  mask = 0;
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    std::string_view word = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    if (word == "all") {
      mask = kAll;
      continue;
    }
    bool known = false;
    for (auto [name, channel] : kChannels)
      if (word == name) mask |= static_cast<std::uint32_t>(channel), known = true;
    if (!known) {
      // The names are spelled out here apart from the table, so a new channel has to be added in
      // both places.
      error = "no trace channel \"" + std::string(word) +
              "\" (render, texture, overlay, platform, scene, audio, ads or all)";
      return false;
    }
  }
  if (mask == 0) error = "no trace channel named";
  return mask != 0;
}

const char* Trace::channelName(TraceChannel c) {
  for (auto [name, channel] : kChannels)
    if (channel == c) return name;
  return "?";
}

void Trace::open(std::uint32_t mask, std::function<void(const std::string&)> sink) {
  // Without a sink the mask is zero, because calling an empty std::function throws. The sink is
  // tested before it is moved from.
  mask_ = sink ? mask : 0;
  sink_ = std::move(sink);
}

// Checks the channel itself, so callers may write without asking; those that test it first do so
// to save building the text. A line reads like "[120] audio: stop ...", with the frame in
// brackets.
void Trace::write(TraceChannel c, std::string_view text) const {
  if (!on(c)) return;
  sink_("[" + std::to_string(frame_) + "] " + channelName(c) + ": " + std::string(text));
}

void Trace::sceneLoad(const Scene& replaced, std::string_view from, std::string_view to) const {
  if (!on(TraceChannel::Scene)) return;
  // Equal names read as a reload, an empty old name as a plain load, and otherwise the old name
  // follows: load "b" after "a".
  write(TraceChannel::Scene, (from == to ? "reload " : "load ") + inQuotes(to) +
                                 (from.empty() || from == to ? "" : " after " + inQuotes(from)));
  // The snapshot function is optional. It is given the scene being replaced, so this has to run
  // while that scene still exists.
  if (snapshot_)
    for (const std::string& line : snapshot_(replaced)) write(TraceChannel::Scene, "  before: " + line);
}

// Writes three lines for a render: the camera with the settings it was drawn under, then its view
// and projection matrices. The caller supplies the depth and the number drawn.
void Trace::cameraRender(const Camera& camera, const RenderSettings& settings, int depth, int drawn) const {
  if (!on(TraceChannel::Render)) return;
  const Transform& t = camera.transform();
  std::string s = inQuotes(t.path()) + " depth " + std::to_string(depth) + " at " + formatVec(t.position()) +
                  " rotation " + formatVec(t.eulerAngles());
  s += camera.orthographic ? " orthographic " + formatNumber(camera.orthographicSize)
                           : " fov " + formatNumber(camera.fieldOfView);
  s += " aspect " + formatNumber(camera.aspect) + " near " + formatNumber(camera.nearClipPlane) + " far " +
       formatNumber(camera.farClipPlane);
  s += " mask " + std::to_string(camera.cullingMask) + " clear " + clearName(camera.clearFlags) + " " +
       formatColor(camera.backgroundColor);
  s += " target " + (camera.targetTexture ? describeTexture(*camera.targetTexture) : std::string("screen"));
  s += " lights " + std::to_string(settings.pixelLightCount) + (settings.invertCulling ? " inverted" : "") +
       " fog " + (settings.fog ? "on" : "off") + " ambient " + formatColor(settings.ambientLight);
  s += " drew " + std::to_string(drawn);
  write(TraceChannel::Render, s);
  write(TraceChannel::Render, "  view " + formatMatrix(camera.worldToCameraMatrix()));
  write(TraceChannel::Render, "  projection " + formatMatrix(camera.projectionMatrix()));
}

// A channel that is off is skipped together with its memory. What changes meanwhile shows up as
// one difference when the channel is next on, and steps in between are lost.
void StateTracer::frame(const Trace& trace, Scene& scene, const RenderSettings& rendering, const Time& time,
                        const App& app) {
  if (trace.on(TraceChannel::Platform)) platform(trace, rendering, time, app);
  if (trace.on(TraceChannel::Texture)) textures(trace, scene);
  if (trace.on(TraceChannel::Audio)) audio(trace, scene);
}

void StateTracer::platform(const Trace& trace, const RenderSettings& rendering, const Time& time, const App& app) {
  const auto* headless = dynamic_cast<const HeadlessApp*>(&app);
  const std::pair<const char*, std::string> now[] = {
      {"quality", std::to_string(rendering.qualityLevel) +
                      (rendering.qualityExpensiveChanges ? " with expensive changes" : " without expensive changes")},
      {"pixel lights", std::to_string(rendering.pixelLightCount)},
      {"screen", std::to_string(app.screenWidth()) + "x" + std::to_string(app.screenHeight()) +
                     (headless && headless->fullScreen() ? " full screen" : " windowed")},
      {"time scale", formatNumber(time.timeScale)},
  };
  for (const auto& [what, value] : now) {
    // A value seen for the first time is written too, so the trace starts with the full state.
    // After that only changes are: a time scale going from 1 to 0 gives "time scale 0" once.
    auto [it, fresh] = platform_.try_emplace(what, value);
    if (!fresh && it->second == value) continue;
    it->second = value;
    trace.write(TraceChannel::Platform, std::string(what) + " " + value);
  }
  if (!headless) return;
  const auto& urls = headless->openedUrls();
  // The counter outlives the call and marks how many addresses were already written, so each is
  // reported once, in the order opened.
  for (; urls_ < urls.size(); ++urls_) trace.write(TraceChannel::Platform, "open url " + inQuotes(urls[urls_]));
}

void StateTracer::textures(const Trace& trace, Scene& scene) {
  // Switched-off cameras too: a mirror renders through one on request.
  for (SceneComponent* component : scene.ofType<Camera>()) {
    const std::shared_ptr<Texture>& t = static_cast<Camera*>(component)->targetTexture;
    if (!t) continue;
    // The remembered pointers are weak, so tracing does not keep a texture alive. Comparing
    // through lock also tells a new texture from a dead one whose memory it reuses.
    auto known = std::find_if(textures_.begin(), textures_.end(),
                              [&](const KnownTexture& k) { return k.texture.lock() == t; });
    if (known == textures_.end()) {
      textures_.push_back({t, t->name, t->width, t->height});
      trace.write(TraceChannel::Texture, "made " + describeTexture(*t));
    } else if (known->width != t->width || known->height != t->height) {
      known->width = t->width, known->height = t->height;
      trace.write(TraceChannel::Texture, "resized " + describeTexture(*t));
    }
  }
  // An entry goes when the last owner lets go of the texture, not when a camera merely stops
  // targeting it. The line uses the name saved at first sight, as the texture itself can no longer
  // be read.
  std::erase_if(textures_, [&](const KnownTexture& k) {
    if (!k.texture.expired()) return false;
    trace.write(TraceChannel::Texture, "destroyed " + inQuotes(k.name));
    return true;
  });
}

// Follows sources by instance id and compares each one's playing flag and one-shot count with
// those of the previous call.
void StateTracer::audio(const Trace& trace, Scene& scene) {
  const std::vector<SceneComponent*>& sources = scene.ofType<AudioSource>();
  // Sources that went first, so that a scene's reload reads as its old sounds stopping, then its new ones.
  for (const auto& [id, was] : sources_)
    if (was.playing && std::none_of(sources.begin(), sources.end(),
                                    [id = id](const SceneComponent* c) { return c->instanceId() == id; }))
      trace.write(TraceChannel::Audio, "stop " + was.path + " (gone)");
  std::map<int, KnownSource> seen;
  for (SceneComponent* component : sources) {
    auto* s = static_cast<AudioSource*>(component);
    const std::string who = inQuotes(s->transform().path());
    KnownSource now{s->isPlaying(), s->oneShotCount(), who};
    auto before = sources_.find(s->instanceId());
    // A source not seen before counts as silent but with its present number of one-shots: if it is
    // already playing it gets a start line, while earlier one-shots are not reported.
    KnownSource was = before != sources_.end() ? before->second : KnownSource{false, now.shots, who};
    // However many one-shots were added since the last call, one line is written, for the latest.
    // Its volume is the source's times the shot's own: 0.5 and 0.8 give 0.4.
    if (now.shots > was.shots && s->lastOneShot())
      trace.write(TraceChannel::Audio, "one-shot " + inQuotes(s->lastOneShot()->name) + " on " + who + " volume " +
                                           formatNumber(s->volume * s->lastOneShotVolume()));
    // When the one-shot count has moved as well, a change in the playing flag gets no line of its
    // own.
    if (now.playing != was.playing && now.shots == was.shots)
      trace.write(TraceChannel::Audio,
                  now.playing ? "start " + (s->clip ? inQuotes(s->clip->name) : std::string("nothing")) + " on " +
                                    who + " volume " + formatNumber(s->volume) + (s->loop ? " looping" : "")
                              : "stop " + who);
    seen.emplace(s->instanceId(), std::move(now));
  }
  // Replacing the whole map forgets sources that are gone, so their stop is written only once.
  sources_ = std::move(seen);
}

}  // namespace bus::engine
