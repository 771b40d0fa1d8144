/*
 * Begin settles the target, its starting scale and the camera; each frame then measures the camera
 * distance, turns the target while the flare is seen, and sets its width. The width is worked out
 * from the scale kept at begin, so it does not compound from frame to frame.
 */
#include "world/SimpleFlare.h"

#include <charconv>
#include <string>

#include "platform/FloatText.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MainCamera.h"

namespace bus {

namespace {

// "(x, y, z)" to one decimal. Every lit street lamp writes one a frame, so no printf here.
std::string scaleText(Vec3 s) {
  char line[160];
  char* at = line;
  char* end = line + sizeof line;
  *at++ = '(';
  for (float v : {s.x, s.y, s.z}) {
    if (at != line + 1) {
      *at++ = ',';
      *at++ = ' ';
    }
    // `end - 2` holds back room for the separator or the closing bracket written after the number.
    at = floatToChars(at, end - 2, v, 1).ptr;
  }
  *at++ = ')';
  return std::string(line, at);
}

}  // namespace

void SimpleFlare::describe(ClassBuilder<SimpleFlare>& c) {
  c.field("flareType", &SimpleFlare::flareType)
      .field("multiplier", &SimpleFlare::multiplier)
      .field("FadeDist", &SimpleFlare::FadeDist)
      .field("canCompute", &SimpleFlare::canCompute)
      .field("canFade", &SimpleFlare::canFade)
      .field("Dist", &SimpleFlare::Dist)
      .field("cam", &SimpleFlare::cam)
      .field("target", &SimpleFlare::target)
      .field("temp", &SimpleFlare::temp)
      .field("positive", &SimpleFlare::positive);
}

void SimpleFlare::onBegin() {
  if (!target) target = &gameObject();
  temp = target->transform().localScale();
  if (!cam) {
    Camera* main = findMainCamera(scene());
    cam = main ? &main->transform() : nullptr;
  }
  positive = flareType != FlareType::Negative;
}

void SimpleFlare::onFrame() {
  GameObject* t = target.get();
  Transform* c = cam.get();
  if (!t || !c) return;
  const Vec3 eye = c->position();
  Dist = Vec3::Distance(transform().position(), eye);
  canFade = Dist <= FadeDist;
  if (canCompute) {
    Transform& turning = t->transform();
    const Vec3 at = turning.position();
    // The rotation is compared too, so a target turned by something else is turned back even if
    // nothing has moved.
    if (!turned_ || at != turnedAt_ || eye != turnedEye_ || turning.rotation() != turnedRotation_) {
      turning.lookAt(eye);
      turned_ = true;
      turnedAt_ = at;
      turnedEye_ = eye;
      turnedRotation_ = turning.rotation();
    }
  }
  if (!canFade) return;
  // At 50 m with multiplier 3 and a starting width of 2, Positive gives 3 * 2 * 50 / 100 = 3 and
  // Negative gives 2 + 1.5 = 3.5.
  float x = positive ? multiplier * temp.x * Dist / 100 : temp.x + multiplier * Dist / 100;
  Vec3 s{x, temp.y, temp.z};
  t->transform().setLocalScale(s);
  if (Log& l = log(); l.enabled(LogLevel::Debug)) l.debug(scaleText(s));
}

}  // namespace bus
