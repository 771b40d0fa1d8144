#include "engine/input/InputStream.h"

#include <algorithm>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/WidgetHits.h"

namespace bus::engine {

using Kind = InputEvent::Kind;

FrameInput InputStream::take() { return std::exchange(next_, FrameInput{}); }

void InputStream::deliver(const FrameInput& frame, Input& port, Scene& scene, Log& log) {
  // Touches are the stream's only when some source sends them, so that a port set directly
  // (a test's) keeps what it was given.
  bool touched = !touches_.empty();
  std::erase_if(touches_, [](const auto& t) {
    return t.second.phase == TouchPhase::Ended || t.second.phase == TouchPhase::Canceled;
  });
  for (auto& [id, t] : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Fingers reach the widgets once the port shows where they are, so that a control that reads its
  // finger's place (the steering wheel) finds it.
  std::vector<const InputEvent*> fingers;
  for (const InputEvent& e : frame.events) {
    switch (e.kind) {
      case Kind::Key:
        port.setKey(e.key, e.down);
        break;
      case Kind::Axis:
        port.setAxis(e.name, e.x);
        break;
      case Kind::Mouse:
        port.setMouseButton(e.number, e.down);
        break;
      case Kind::Pointer:
        port.setMousePosition({e.x, e.y});
        break;
      case Kind::Touch: {
        auto it = touches_.find(e.number);
        Vec2 previous = it != touches_.end() ? it->second.position : Vec2{e.x, e.y};
        touches_[e.number] = Touch{e.number, {e.x, e.y}, Vec2{e.x, e.y} - previous, e.phase};
        touched = true;
        if (e.number > 0) fingers.push_back(&e);
        break;
      }
      case Kind::Accel:
        port.setAcceleration({e.x, e.y, e.z});
        break;
      case Kind::OverlayButton:
      case Kind::CloseAd:
        break;  // the runtime takes these: the overlay pass, the ad simulation
      default:
        deliverToScene(e, scene, log);
        break;
    }
  }
  if (!touched) return;
  std::vector<Touch> list;
  list.reserve(touches_.size());
  for (const auto& [id, t] : touches_) list.push_back(t);
  port.setTouches(std::move(list));
  for (const InputEvent* e : fingers) fingerOnWidgets(*e, scene, log);
  takeOverForStillFingers(scene, log);
}

namespace {

GameObject* reachedBy(Vec2 point, Scene& scene) {
  const App& app = scene.services().app();
  const float reach = fingerReach(app.pixelsPerMillimetre(), static_cast<float>(app.screenHeight()));
  return const_cast<GameObject*>(widgetForFinger(widgetDrawingOrder(scene), point, reach));
}

}  // namespace

void InputStream::fingerOnWidgets(const InputEvent& e, Scene& scene, Log& log) {
  const Vec2 at{e.x, e.y};
  if (e.phase == TouchPhase::Began) {
    GameObject* o = reachedBy(at, scene);
    fingers_[e.number] = Finger{Ref<GameObject>(o), at};
    if (auto* t = o ? o->getComponent<EventTrigger>() : nullptr) {
      log.debug(formatEvent(e) + ": down " + o->transform().path());
      t->down();
    }
    return;
  }
  auto it = fingers_.find(e.number);
  if (it == fingers_.end()) return;
  if (e.phase != TouchPhase::Ended && e.phase != TouchPhase::Canceled) {
    it->second.strayed = std::max(it->second.strayed, Vec2::Distance(at, it->second.landed));
    return;
  }
  GameObject* o = it->second.on.get();
  fingers_.erase(it);
  if (!o) return;
  if (auto* t = o->getComponent<EventTrigger>()) {
    log.debug(formatEvent(e) + ": up " + o->transform().path());
    t->up();
    return;
  }
  if (e.phase != TouchPhase::Ended || reachedBy(at, scene) != o) return;
  log.debug(formatEvent(e) + ": press " + o->transform().path());
  if (auto* b = o->getComponent<Button>())
    b->press();
  else if (auto* t = o->getComponent<Toggle>())
    t->press();
}

void InputStream::takeOverForStillFingers(Scene& scene, Log& log) {
  for (auto& [number, finger] : fingers_) {
    auto touch = touches_.find(number);
    if (touch == touches_.end() || touch->second.phase != TouchPhase::Stationary) continue;
    const App& app = scene.services().app();
    if (!heldFingerTakesOver(static_cast<bool>(finger.on), finger.strayed, app.pixelsPerMillimetre(),
                             static_cast<float>(app.screenHeight())))
      continue;
    GameObject* o = reachedBy(touch->second.position, scene);
    auto* t = o ? o->getComponent<EventTrigger>() : nullptr;
    if (!t) continue;
    finger.on = o;
    log.debug(formatEvent(InputEvent::touchEvent(number, TouchPhase::Stationary, touch->second.position)) +
              ": down " + o->transform().path());
    t->down();
  }
}

namespace {

/// A hit on the object's active collider, given to the hooks of the object and of its body's
/// object; false when there is no such collider.
bool hitCollider(const InputEvent& e, GameObject* o) {
  Collider* c = o ? o->getComponent<Collider>() : nullptr;
  if (!c || !c->isActiveAndEnabled()) return false;
  // Something comes straight at the collider's front; the hooks see it as physics reports it.
  Collision hit;
  hit.relativeVelocity = o->transform().forward() * -e.x;
  hit.point = o->transform().position();
  hit.normal = o->transform().forward();
  std::vector<Ref<SceneComponent>> receivers;
  auto add = [&](GameObject& g) {
    for (const auto& comp : g.components())
      if (comp && comp->isActiveAndEnabled()) receivers.emplace_back(comp.get());
  };
  add(*o);
  if (RigidBody* body = c->attachedRigidbody(); body && &body->gameObject() != o) add(body->gameObject());
  for (const Ref<SceneComponent>& r : receivers)
    if (SceneComponent* comp = r.get(); comp && comp->isActiveAndEnabled()) comp->onHit(hit);
  return true;
}

/// The wheel collider on the ground or off it, with the slips and the collider under it that the
/// event names; false when the object has no wheel collider.
bool groundWheel(const InputEvent& e, GameObject* o, Scene& scene, const std::string& what, Log& log) {
  WheelCollider* w = o ? o->getComponent<WheelCollider>() : nullptr;
  if (!w) return false;
  w->isGrounded = e.down;
  if (!e.down) {
    w->groundHit = WheelHit{};
    return true;
  }
  w->groundHit.forwardSlip = e.x;
  w->groundHit.sidewaysSlip = e.y;
  if (e.text.empty()) return true;
  GameObject* under = scene.find(e.text);
  Collider* c = under ? under->getComponent<Collider>() : nullptr;
  if (!c) {
    log.warning(what + ": no active collider at \"" + e.text + "\"");
    return true;
  }
  w->groundHit.collider = c;
  return true;
}

}  // namespace

void InputStream::deliverToScene(const InputEvent& e, Scene& scene, Log& log) {
  GameObject* o = scene.find(e.name);
  std::string what = formatEvent(e);
  log.debug(what);
  auto missing = [&](const char* kind) {
    log.warning(what + ": no active " + kind + " at \"" + e.name + "\"");
  };
  switch (e.kind) {
    case Kind::Press:
      if (auto* b = o ? o->getComponent<Button>() : nullptr)
        b->press();
      else if (auto* t = o ? o->getComponent<Toggle>() : nullptr)
        t->press();
      else
        missing("button or toggle");
      break;
    case Kind::Down:
    case Kind::Up:
      if (auto* t = o ? o->getComponent<EventTrigger>() : nullptr)
        e.kind == Kind::Down ? t->down() : t->up();
      else
        missing("pointer events");
      break;
    case Kind::Type:
      if (auto* f = o ? o->getComponent<InputField>() : nullptr)
        f->type(e.text);
      else
        missing("input field");
      break;
    case Kind::Choose:
      if (auto* d = o ? o->getComponent<Dropdown>() : nullptr)
        d->choose(e.number);
      else
        missing("drop-down list");
      break;
    case Kind::Slide:
      if (auto* s = o ? o->getComponent<Slider>() : nullptr)
        s->drag(e.x);
      else
        missing("slider");
      break;
    case Kind::Hit:
      if (!hitCollider(e, o)) missing("collider");
      break;
    case Kind::Ground:
      if (!groundWheel(e, o, scene, what, log)) missing("wheel collider");
      break;
    default:
      break;
  }
}

}  // namespace bus::engine
