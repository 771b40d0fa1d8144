#pragma once
// The one stream of input: every source (the window's events, input scripts, a replay, a test)
// writes the coming frame's events and time into it, and the runtime delivers each frame's input
// to the scene after that frame's onBegin calls: keys, axes, pointer and touches, the
// accelerometer, widget events by object path and scripted hits. Recording taps the frames here.

#include <map>
#include <optional>
#include <vector>

#include "engine/input/InputEvent.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace bus::engine {

/// No frame is longer than this, whatever its source says.
inline constexpr float kLongestFrame = 1.0f;

/// What one frame brings.
struct FrameInput {
  /// Unscaled seconds of the frame, 0 … 1 (a real clock may give the same instant twice); none
  /// leaves it to the runtime's fixed frame time.
  std::optional<float> seconds;
  std::vector<InputEvent> events;
};

class InputStream {
 public:
  /// Adds an event to the coming frame.
  void push(InputEvent e) { next_.events.push_back(std::move(e)); }
  /// The coming frame's unscaled seconds (the window's real elapsed time, a recording's frame).
  void setFrameSeconds(float seconds) { next_.seconds = seconds; }
  /// The coming frame's input so far.
  const FrameInput& pending() const { return next_; }
  /// Takes the coming frame's input; the stream starts the next one empty.
  FrameInput take();

  /// Delivers a frame's events: to the input port, to the widgets and colliders they name. Touches
  /// that ended last frame are gone, the others rest unless moved. Each finger (touches from 1; 0 is
  /// the mouse's button, whose clicks the window's widgets take) works the control it goes down on,
  /// as a pointer of its own: a pedal is held while it stays down, a button is pressed when it comes
  /// up still over it. A finger held still whose control has gone (its scene reloaded, a veil lifted
  /// from over the pedal) holds the pedal now under it.
  void deliver(const FrameInput& frame, Input& port, Scene& scene, Log& log);

 private:
  void deliverToScene(const InputEvent& e, Scene& scene, Log& log);
  void fingerOnWidgets(const InputEvent& e, Scene& scene, Log& log);
  void takeOverForStillFingers(Scene& scene, Log& log);

  struct Finger {
    /// The control it went down on (or took over); empty when none, or gone.
    Ref<GameObject> on;
    Vec2 landed;
    /// The furthest it has been from where it landed, in pixels.
    float strayed = 0;
  };

  FrameInput next_;
  std::map<int, Touch> touches_;
  /// Each finger that is down, from its touch's number.
  std::map<int, Finger> fingers_;
};

}  // namespace bus::engine
