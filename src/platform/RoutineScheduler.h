#pragma once
// Keeps every running TimedRoutine and delayed call of a scene and resumes them at the frame's
// routine phases.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Routine.h"

namespace bus {

class SceneComponent;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  void start(SceneComponent& owner, std::string name, TimedRoutine routine, double now, int frame,
             bool inEndOfFrame);
  void stop(const SceneComponent& owner, std::string_view name);
  void stopAll(const SceneComponent& owner);
  void invokeAfter(SceneComponent& owner, std::string name, float seconds, std::function<void()> fn,
                   double now);
  void cancelInvoke(const SceneComponent& owner, std::string_view name);
  bool isInvoking(const SceneComponent& owner, std::string_view name) const;
  /// Drops everything the owner started: routines and delayed calls.
  void forget(const SceneComponent& owner);

  /// Resumes routines waiting for a later frame or for seconds, and runs due delayed calls.
  void resumeFrameWaits(double now, int frame);
  /// Resumes routines waiting for the end of `frame`.
  void resumeEndOfFrame(double now, int frame);
  std::size_t runningCount() const;

 private:
  struct Entry {
    SceneComponent* owner;
    std::string name;
    TimedRoutine::Handle handle;
    RoutineWait wait;
    double until = 0;
    int resumeFrame = 0;
    bool dead = false;
    bool running = false;
  };
  struct Delayed {
    SceneComponent* owner;
    std::string name;
    double due;
    std::function<void()> fn;
    bool dead = false;
  };
  void resume(Entry& e, double now, int frame, bool inEndOfFrame);
  void schedule(Entry& e, double now, int frame, bool inEndOfFrame);
  void kill(Entry& e);
  void compact();

  std::vector<std::unique_ptr<Entry>> routines_;
  std::vector<std::unique_ptr<Delayed>> delayed_;
  int depth_ = 0;
};

}  // namespace bus
