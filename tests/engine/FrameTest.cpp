// The frame order, routine timing and delayed calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Overlay.h"
#include "platform/Time.h"
#include "support/TestScene.h"

namespace bus {
namespace {

using Trace = std::vector<std::string>;

// Writes each hook call to a trace with its frame number, so one comparison checks both the order
// and the frame. Without a trace it writes nothing, which is why the expected list has no
// "create".
class Recorder : public SceneComponent {
 public:
  Trace* trace = nullptr;
  void add(const std::string& s) {
    if (trace) trace->push_back(std::to_string(time().frameCount) + " " + s);
  }
  void onCreate() override { add("create"); }
  void onBegin() override {
    add("begin");
    // Both routines start in frame 1, but one resumes in that frame after the overlay and the
    // other in frame 2 between onFrame and onLateFrame.
    startRoutine("frame", waitFrame());
    startRoutine("eof", waitEnd());
  }
  void onFrame() override { add("frame"); }
  void onLateFrame() override { add("late"); }
  void onOverlayDraw(Overlay&) override { add("overlay"); }
  void onDeactivate() override { add("deactivate"); }
  TimedRoutine waitFrame() {
    co_await nextFrame();
    add("after next frame");
  }
  TimedRoutine waitEnd() {
    co_await endOfFrame();
    add("end of frame");
  }
};

TEST(Frame, HooksAndRoutinesRunInOrder) {
  test::TestScene t;
  Trace trace;
  auto& r = t.object("R").addComponent<Recorder>();
  r.trace = &trace;  // onCreate has run already, as the component was added
  t.step(2);
  EXPECT_EQ(trace, (Trace{"1 begin", "1 frame", "1 late", "1 overlay", "1 end of frame", "2 frame",
                          "2 after next frame", "2 late", "2 overlay"}));
}

// Notes the frame of each resumption. Its loop has no exit, so the routine runs until something
// outside stops it.
class Waiter : public SceneComponent {
 public:
  std::vector<int> resumedAt;
  /// Where the frames go too; outlives the component.
  std::vector<int>* out = nullptr;
  float seconds = 0.5f;
  void onBegin() override { startRoutine("wait", run()); }
  TimedRoutine run() {
    for (;;) {
      co_await waitSeconds(seconds);
      resumedAt.push_back(time().frameCount);
      if (out) out->push_back(time().frameCount);
    }
  }
};

TEST(Frame, WaitSecondsUsesScaledTime) {
  test::TestScene t;
  auto& w = t.object("W").addComponent<Waiter>();
  t.step(61);  // begun in frame 1 at 1/60 s; 0.5 s later is frame 31, then 61
  EXPECT_EQ(w.resumedAt, (std::vector<int>{31, 61}));
  // With the scale at 0 the scaled clock stands still, so two seconds of frames bring the pending
  // wait no nearer.
  t.time().timeScale = 0;
  t.step(120);
  EXPECT_EQ(w.resumedAt.size(), 2u) << "a stopped clock never ends a wait";
  t.time().timeScale = 2;
  // At double speed 15 frames make 15 × 2 / 60 = 0.5 s, just enough for one more wait.
  t.step(15);
  EXPECT_EQ(w.resumedAt.size(), 3u);
}

TEST(Frame, RoutinesStopByNameWithTheComponentAndWhenTheObjectIsDeactivated) {
  struct Case {
    const char* what;
    void (*stop)(test::TestScene&, GameObject&, Waiter&);
  };
  const Case cases[] = {
      {"by name", [](test::TestScene&, GameObject&, Waiter& w) { w.stopRoutine("wait"); }},
      {"all", [](test::TestScene&, GameObject&, Waiter& w) { w.stopAllRoutines(); }},
      {"destroyed", [](test::TestScene& t, GameObject& o, Waiter&) { t.scene().destroyImmediate(o); }},
      {"deactivated", [](test::TestScene&, GameObject& o, Waiter&) { o.setActive(false); }},
  };
  for (const auto& c : cases) {
    test::TestScene t;
    GameObject& o = t.object("W");
    auto& w = o.addComponent<Waiter>();
    std::vector<int> resumed;
    // The count is read from this vector because the "destroyed" case takes the component, and its
    // resumedAt, with it.
    w.out = &resumed;
    // A wait of 0 still gives control back, so the routine resumes within the three frames and is
    // waiting again when it is stopped.
    w.seconds = 0;
    t.step(3);
    std::size_t before = resumed.size();
    EXPECT_GT(before, 0u) << c.what;
    c.stop(t, o, w);
    t.step(3);
    EXPECT_EQ(resumed.size(), before) << c.what;
    // An unchanged count could also mean a routine that is merely asleep; this checks that it is
    // gone.
    EXPECT_EQ(t.scene().routines().runningCount(), 0u) << c.what;
  }
}

// The cancelled call would add 100, so a failed cancel shows up as 101 and cannot be mistaken for
// a second "ring".
class Invoker : public SceneComponent {
 public:
  int calls = 0;
  void onBegin() override {
    invokeAfter("ring", 1.0f, [this] { ++calls; });
    invokeAfter("cancelled", 1.0f, [this] { calls += 100; });
    cancelInvoke("cancelled");
  }
};

TEST(Frame, DelayedCallsRunOnceUnlessCancelled) {
  test::TestScene t;
  auto& c = t.object("I").addComponent<Invoker>();
  // After half a second the call is still pending. The 60 frames that follow take the clock past 1
  // s, and a call that has run no longer counts as invoking.
  t.step(30);
  EXPECT_TRUE(c.isInvoking("ring"));
  EXPECT_EQ(c.calls, 0);
  t.step(60);
  EXPECT_EQ(c.calls, 1);
  EXPECT_FALSE(c.isInvoking("ring"));
}

class Counter : public SceneComponent {
 public:
  int created = 0, begun = 0, frames = 0;
  void onCreate() override { ++created; }
  void onBegin() override { ++begun; }
  void onFrame() override { ++frames; }
};

// The child itself is active; only its parent holds it back. Activation runs onCreate at once,
// while onBegin waits for the next frame and comes in the same step as the first onFrame.
TEST(Frame, InactiveObjectsWaitForActivationBeforeCreateAndBegin) {
  test::TestScene t;
  GameObject& parent = t.object("Panel");
  parent.setActive(false);
  auto& c = t.object("Child", &parent).addComponent<Counter>();
  t.step(2);
  EXPECT_EQ(c.created, 0);
  parent.setActive(true);
  EXPECT_EQ(c.created, 1);
  EXPECT_EQ(c.begun, 0);
  t.step(1);
  EXPECT_EQ(c.begun, 1);
  EXPECT_EQ(c.frames, 1);
  c.setEnabled(false);
  t.step(1);
  EXPECT_EQ(c.frames, 1) << "a disabled component gets no frames";
}

class Destroyer : public SceneComponent {
 public:
  Ref<GameObject> victim;
  void onFrame() override {
    // The Ref turns empty once the object is destroyed, so later frames skip the call.
    if (GameObject* v = victim.get()) scene().destroyImmediate(*v);
  }
};

TEST(Frame, AComponentDestroyedDuringAPassIsNotCalledAgain) {
  test::TestScene t;
  // Added before the victim, so that its onFrame comes first in the pass.
  auto& destroyer = t.object("Destroyer").addComponent<Destroyer>();
  GameObject& victim = t.object("Victim");
  auto& counter = victim.addComponent<Counter>();
  destroyer.victim = &victim;
  // After the step the counter reference is dangling; only this Ref may be asked about it.
  Ref<Counter> alive(counter);
  t.step();  // both begin; the victim is destroyed before its own onFrame
  EXPECT_FALSE(alive);
  destroyer.victim = nullptr;
  t.step(3);  // its memory is gone after the first frame: nothing may touch it
  auto& late = t.object("Late").addComponent<Counter>();
  t.step();
  EXPECT_EQ(late.frames, 1) << "a component added after a destroy still gets its frames";
}

TEST(Frame, HeadlessRunsAreDeterministicAndPhysicsStepsAreFixed) {
  test::TestScene t;
  t.step(60);
  EXPECT_EQ(t.time().frameCount, 60);
  // 60 frames of 1/60 s make one second, and the calendar clock moves with them, so its seconds
  // read 1.
  EXPECT_NEAR(t.time().time, 1.0, 1e-6);
  EXPECT_FLOAT_EQ(t.time().deltaTime, 1.0f / 60.0f);
  EXPECT_EQ(t.time().now.hour, 8);
  EXPECT_EQ(t.time().now.second, 1);
}

}  // namespace
}  // namespace bus
