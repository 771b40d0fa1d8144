/*
 * Runs a scene's routines and delayed calls on the clock and frame number its caller passes in.
 * start() runs a routine at once up to its first wait; schedule() turns that wait into a frame
 * number, and for seconds a time too, and the two resume passes pick up what is due. Stopping or
 * cancelling marks an entry dead, and compact() removes it after a pass, unless a coroutine is
 * still on the stack.
 */
#include "platform/RoutineScheduler.h"

#include <algorithm>

namespace bus {

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : routines_)
    if (e->handle) e->handle.destroy();
}

void RoutineScheduler::start(SceneComponent& owner, std::string name, TimedRoutine routine, double now,
                             int frame, bool inEndOfFrame) {
  TimedRoutine::Handle h = routine.release();
  if (!h) return;
  // Entries are held by pointer, so the Entry& in resume() stays valid when the routine starts
  // others and routines_ grows.
  routines_.push_back(std::make_unique<Entry>(Entry{&owner, std::move(name), h, {}}));
  resume(*routines_.back(), now, frame, inEndOfFrame);
}

void RoutineScheduler::resume(Entry& e, double now, int frame, bool inEndOfFrame) {
  e.running = true;
  ++depth_;
  e.handle.resume();
  --depth_;
  e.running = false;
  // A routine can stop itself while it runs. kill() then only marks it, since a coroutine frame
  // must not be destroyed while executing; the frame is freed here, once it has suspended or
  // finished.
  if (e.dead || e.handle.done()) {
    kill(e);
    return;
  }
  schedule(e, now, frame, inEndOfFrame);
}

void RoutineScheduler::schedule(Entry& e, double now, int frame, bool inEndOfFrame) {
  e.wait = e.handle.promise().wait;
  // Cleared so that a later suspension that sets no wait reads as None and resumes next frame,
  // instead of repeating the old wait.
  e.handle.promise().wait = {};
  switch (e.wait.kind) {
    case WaitKind::EndOfFrame:
      // A wait begun earlier in frame 10 ends with frame 10; one begun in the end-of-frame pass of
      // 10 ends with 11, so a loop on endOfFrame() runs once a frame.
      e.resumeFrame = inEndOfFrame ? frame + 1 : frame;
      break;
    case WaitKind::Seconds:
      e.until = now + e.wait.seconds;
      e.resumeFrame = frame + 1;
      break;
    case WaitKind::NextFrame:
    case WaitKind::None:
      e.wait.kind = WaitKind::NextFrame;
      e.resumeFrame = frame + 1;
      break;
  }
}

void RoutineScheduler::kill(Entry& e) {
  e.dead = true;
  if (!e.running && e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
}

void RoutineScheduler::stop(const SceneComponent& owner, std::string_view name) {
  for (auto& e : routines_)
    if (!e->dead && e->owner == &owner && e->name == name) kill(*e);
}

void RoutineScheduler::stopAll(const SceneComponent& owner) {
  for (auto& e : routines_)
    if (!e->dead && e->owner == &owner) kill(*e);
}

void RoutineScheduler::invokeAfter(SceneComponent& owner, std::string name, float seconds,
                                   std::function<void()> fn, double now) {
  delayed_.push_back(
      std::make_unique<Delayed>(Delayed{&owner, std::move(name), now + seconds, std::move(fn)}));
}

void RoutineScheduler::cancelInvoke(const SceneComponent& owner, std::string_view name) {
  for (auto& d : delayed_)
    if (d->owner == &owner && (name.empty() || d->name == name)) d->dead = true;
}

bool RoutineScheduler::isInvoking(const SceneComponent& owner, std::string_view name) const {
  return std::any_of(delayed_.begin(), delayed_.end(), [&](const auto& d) {
    return !d->dead && d->owner == &owner && (name.empty() || d->name == name);
  });
}

void RoutineScheduler::forget(const SceneComponent& owner) {
  stopAll(owner);
  cancelInvoke(owner, {});
}

void RoutineScheduler::resumeFrameWaits(double now, int frame) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    Entry& e = *routines_[i];
    if (e.dead || e.running || e.wait.kind == WaitKind::EndOfFrame || e.resumeFrame > frame) continue;
    if (e.wait.kind == WaitKind::Seconds && now < e.until) continue;
    resume(e, now, frame, false);
  }
  for (std::size_t i = 0; i < delayed_.size(); ++i) {
    Delayed& d = *delayed_[i];
    if (d.dead || d.due > now) continue;
    // Marked dead and moved out before the call, so the function can queue its own name again and
    // isInvoking() no longer counts this entry.
    d.dead = true;
    auto fn = std::move(d.fn);
    if (fn) fn();
  }
  compact();
}

void RoutineScheduler::resumeEndOfFrame(double now, int frame) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    Entry& e = *routines_[i];
    if (e.dead || e.running || e.wait.kind != WaitKind::EndOfFrame || e.resumeFrame > frame) continue;
    resume(e, now, frame, true);
  }
  compact();
}

void RoutineScheduler::compact() {
  if (depth_ > 0) return;
  std::erase_if(routines_, [](const auto& e) { return e->dead && !e->running; });
  std::erase_if(delayed_, [](const auto& d) { return d->dead; });
}

std::size_t RoutineScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->dead; }));
}

}  // namespace bus
