#pragma once
// Where the window draws bodies that interpolate: between their last two physics steps, by how far
// the runtime has got towards the next one, so that motion stays smooth when frames and steps do
// not line up. Only the drawing moves; the game's transforms stay as physics left them.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace bus::engine {

class BodyInterpolator {
 public:
  /// Once per drawn frame, after the runtime's step: `steps` physics steps of `stepSeconds` ran in
  /// it and `fraction` of the next one has built up.
  void update(Scene& scene, int steps, float fraction, float stepSeconds);

  /// From where `o` stands to where it is drawn, in world space: the offset of the nearest body at
  /// or above it when that body interpolates, the identity otherwise.
  const Mat4& offsetOf(const GameObject& o) const;
  /// The same for a camera, which also rides a body that the game keeps it at a fixed pose from
  /// (pinned to an anchor on the bus every frame): otherwise that body would shake on screen.
  const Mat4& offsetOf(const Camera& camera) const;

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
  };
  struct Body {
    Ref<RigidBody> ref;
    Pose previous, current;
    /// The pose at the frame drawn before this one.
    Pose before;
    Mat4 offset;
    std::uint64_t frame = 0;
  };
  struct Viewer {
    Ref<Camera> ref;
    Pose seen;
    const RigidBody* rides = nullptr;
    std::uint64_t frame = 0;
  };

  void carry(const GameObject& o, const Mat4& offset);
  const RigidBody* ridden(const Viewer& v, const Pose& now) const;

  std::unordered_map<const RigidBody*, Body> bodies_;
  /// This frame's interpolating bodies in scene order, so that the choice of a ridden body repeats.
  std::vector<const RigidBody*> order_;
  /// Every object drawn with a body's offset: the body's own and those below it without a body.
  std::unordered_map<const GameObject*, Mat4> carried_;
  std::unordered_map<const Camera*, Viewer> cameras_;
  std::uint64_t frame_ = 0;
};

}  // namespace bus::engine
