/*
 * Drives a day/night component through a scripted scene and checks its clock label, phase changes,
 * lamp flag, sun and ambient light, and sky blend. Some tests step whole frames, so that clock,
 * phase routine and sky update run together as in play; others write the component's fields and
 * call a single method, which isolates one rule from frame timing. The two styles share one
 * fixture, whose scene, overlay recorder and sky material are what the assertions read back. The
 * closing tests cover the component with its optional parts absent, and a separate component that
 * writes a sky blend of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Overlay.h"
#include "platform/animation/Animator.h"
#include "platform/render/Light.h"
#include "support/TestScene.h"
#include "world/DayNightCycle.h"
#include "world/skybox.h"

namespace bus {
namespace {

using Phase = DayNightCycle::DayPhases;

struct Labels : Overlay {
  std::vector<std::pair<Rect, std::string>> drawn;
  // Copies the text, because a string_view may point at a buffer that is gone by the time a test
  // reads it.
  void label(Rect r, std::string_view text) override { drawn.emplace_back(r, std::string(text)); }
  bool button(Rect, std::string_view) override { return false; }
};

// Both lights start at 0.9, a value the cycle does not choose, so a later 0.5 proves that adding
// the component set them. The Light must therefore be on the object before the cycle is added,
// while the animator can be assigned afterwards.
struct Cycle : ::testing::Test {
  explicit Cycle(float frameSeconds = 1.0f / 60.0f)
      : t(nullptr, engine::RuntimeOptions{.frameSeconds = frameSeconds}) {
    t.runtime().setOverlay(&labels);
    t.runtime().rendering().skybox = sky;
    anim = &t.object("Lamps").addComponent<Animator>();
    GameObject& o = t.object("Sun");
    sun = &o.addComponent<Light>();
    sun->intensity = 0.9f;
    t.runtime().rendering().ambientIntensity = 0.9f;
    cycle = &o.addComponent<DayNightCycle>();
    cycle->anim = anim;
  }
  // Members are destroyed in reverse order, so labels goes before the scene. Detaching it here
  // keeps the runtime from holding a dangling overlay pointer while the scene is torn down.
  ~Cycle() override { t.runtime().setOverlay(nullptr); }

  float ambient() { return t.runtime().rendering().ambientIntensity; }
  float blend() const { return sky->getFloat("_Blend"); }
  // Empties the record as it reads, so each call returns just what was drawn since the previous
  // one.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (auto& [r, s] : labels.drawn) out.push_back(s);
    labels.drawn.clear();
    return out;
  }
  /// One step of `phase`, as the phase routine makes it.
  void runPhase(Phase phase) {
    // Set first because the phase method may itself move this field to the next phase, which
    // callers then check.
    cycle->_dayPhases = phase;
    switch (phase) {
      case Phase::Dawn:
        cycle->Dawn();
        break;
      case Phase::Day:
        cycle->Day();
        break;
      case Phase::Dusk:
        cycle->Dusk();
        break;
      case Phase::Night:
        cycle->Night();
        break;
    }
  }
  /// Steps until the phase changes; the game time then.
  double untilPhaseAfter(Phase from) {
    while (cycle->_dayPhases == from && t.time().time < 2000) t.step();
    return t.time().time;
  }

  test::TestScene t;
  Labels labels;
  std::shared_ptr<Material> sky = std::make_shared<Material>();
  Animator* anim;
  Light* sun;
  DayNightCycle* cycle;
};

TEST_F(Cycle, CreationSetsDawnLightsAndTheFirstFramesStartTheDayAtEight) {
  EXPECT_EQ(cycle->_dayPhases, Phase::Dawn);
  EXPECT_FLOAT_EQ(sun->intensity, 0.5f);
  EXPECT_FLOAT_EQ(ambient(), 0.5f);
  // Raised beforehand so that the false seen later can only come from the switch to Day.
  anim->SetBool("on", true);

  t.step();
  EXPECT_EQ(texts(), (std::vector<std::string>{"Day 1", "8:00:9"}));
  EXPECT_EQ(cycle->_dayPhases, Phase::Dawn);  // the phase routine sees hour 8 one frame later
  EXPECT_GT(blend(), 0.0f);

  t.step();
  EXPECT_EQ(texts(), (std::vector<std::string>{"Day 1", "8:00:0"}));
  EXPECT_EQ(cycle->_dayPhases, Phase::Day);
  EXPECT_FALSE(anim->GetBool("on"));

  int width = t.app()->screenWidth();
  t.step();
  // Fatal on failure, since the loop below indexes both entries.
  ASSERT_EQ(labels.drawn.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    Rect r = labels.drawn[static_cast<std::size_t>(i)].first;
    EXPECT_FLOAT_EQ(r.x, static_cast<float>(width - 50));
    EXPECT_FLOAT_EQ(r.y, i == 0 ? 5.0f : 25.0f);
    EXPECT_FLOAT_EQ(r.width, 100.0f);
    EXPECT_FLOAT_EQ(r.height, 20.0f);
  }
}

TEST_F(Cycle, ClockLabelPadsTheMinuteStep) {
  struct Case {
    int hours, minutes, seconds;
    const char* text;
  };
  for (Case c : {Case{8, 5, 1, "8:05:1"}, Case{23, 0, 2, "23:00:2"}, Case{0, 9, 0, "0:09:0"},
                 Case{8, 12, 1, "8:12:1"}}) {
    cycle->_hours = c.hours, cycle->_minutes = c.minutes, cycle->_seconds = c.seconds;
    cycle->onOverlayDraw(labels);
    // Entry 0 is the day label, entry 1 the clock.
    EXPECT_EQ(texts().at(1), c.text);
  }
}

TEST_F(Cycle, ClockRollsMinutesHoursAndDays) {
  struct Case {
    int days, hours, minutes;
    int wantDays, wantHours, wantMinutes;
  };
  // An hour has ten minute steps, 0 to 9, so 8:09 rolls to 9:00. In the last case the carry runs
  // all the way: day 2, 23:09 becomes day 3, 0:00.
  for (Case c : {Case{1, 8, 3, 1, 8, 4}, Case{1, 8, 9, 1, 9, 0}, Case{2, 23, 9, 3, 0, 0}}) {
    cycle->_days = c.days, cycle->_hours = c.hours, cycle->_minutes = c.minutes;
    cycle->MinutesCounter();
    EXPECT_EQ(cycle->_days, c.wantDays);
    EXPECT_EQ(cycle->_hours, c.wantHours);
    EXPECT_EQ(cycle->_minutes, c.wantMinutes);
  }
}

// A 0.3 s frame does not divide the 2 s minute step evenly, so the seventh frame lands on 2.1 s
// and the overshoot becomes visible.
struct SlowFrames : Cycle {
  SlowFrames() : Cycle(0.3f) {}
};

TEST_F(SlowFrames, AMinuteStepDropsItsOvershootAndResetsOnTheNextFrame) {
  t.step();  // 08:00, counter cut back to 2
  EXPECT_FLOAT_EQ(cycle->_counter, 2.0f);
  t.step(6);  // 1.8 s
  EXPECT_EQ(cycle->_minutes, 0);
  EXPECT_EQ(cycle->_seconds, 1);
  t.step();  // 2.1 s: the step ends, the extra 0.1 s is lost
  EXPECT_EQ(cycle->_minutes, 1);
  EXPECT_EQ(cycle->_seconds, 2);
  EXPECT_FLOAT_EQ(cycle->_counter, 2.0f);
  t.step();
  EXPECT_FLOAT_EQ(cycle->_counter, 0.3f);
  EXPECT_EQ(cycle->_seconds, 0);
}

/// When minute step `n` after 08:00 ends: at 1/60 s a frame a step ends on the first frame at or past
/// 2 s, the 121st, and the clock reached 08:00 on the first frame.
double stepEnds(int n) { return (1 + n * 121) / 60.0; }

TEST_F(Cycle, PhasesFollowTheHoursWithSunAmbientAndSkyBehind) {
  anim->SetBool("on", false);
  t.step(30 * 60);
  EXPECT_EQ(cycle->_dayPhases, Phase::Day);
  EXPECT_NEAR(sun->intensity, 0.8f, 0.01f);  // 0.5 rising 0.01 a second
  EXPECT_NEAR(blend(), 0.3f, 0.01f);
  t.step(30 * 60);
  EXPECT_FLOAT_EQ(sun->intensity, 1.0f);

  // Ten hours of ten steps separate 08:00 from 18:00, giving (1 + 100 * 121) / 60, about 201.68 s.
  // The 0.01 tolerance is shorter than a frame, so a change one frame early or late fails.
  EXPECT_NEAR(untilPhaseAfter(Phase::Day), stepEnds(100), 0.01);
  EXPECT_EQ(cycle->_hours, 18);
  EXPECT_TRUE(anim->GetBool("on"));
  EXPECT_FLOAT_EQ(blend(), 1.0f);
  EXPECT_NEAR(ambient(), 0.52f, 0.001f);  // the ambient light barely moves in a whole day

  // Night comes twelve game hours after the start (about 240 s), as the clock starts at eight.
  EXPECT_NEAR(untilPhaseAfter(Phase::Dusk), stepEnds(120), 0.01);
  EXPECT_EQ(cycle->_dayPhases, Phase::Night);
  EXPECT_EQ(cycle->_hours, 20);
  EXPECT_NEAR(sun->intensity, 0.6f, 0.01f);  // 40 s of dusk is too short to reach 0.25
  EXPECT_NEAR(blend(), 0.6f, 0.01f);
  EXPECT_TRUE(anim->GetBool("on"));

  // Night runs from 20:00 to 06:00, another 100 steps or about 202 s. Falling 0.01 a second from
  // 0.6, sun and sky reach 0 after roughly 60 s and stay there.
  EXPECT_NEAR(untilPhaseAfter(Phase::Night), stepEnds(220), 0.01);
  EXPECT_EQ(cycle->_dayPhases, Phase::Dawn);
  EXPECT_EQ(cycle->_days, 2);
  EXPECT_EQ(cycle->_hours, 6);
  EXPECT_FLOAT_EQ(sun->intensity, 0.0f);
  EXPECT_FLOAT_EQ(blend(), 0.0f);
  EXPECT_TRUE(anim->GetBool("on"));  // untouched on the way into night and dawn

  EXPECT_NEAR(untilPhaseAfter(Phase::Dawn), stepEnds(240), 0.01);
  EXPECT_EQ(cycle->_dayPhases, Phase::Day);
  // Dawn lasts 20 steps, about 40 s, so the sun climbs from 0 to 0.4 and Day begins below dawn's
  // 0.5 target.
  EXPECT_NEAR(sun->intensity, 0.4f, 0.01f);
  EXPECT_FALSE(anim->GetBool("on"));
}

TEST_F(Cycle, PhaseStepsFadeTowardTheirTargetsAndSnapPastThem) {
  struct Case {
    Phase phase;
    float sun, ambient, dt;
    float wantSun, wantAmbient;
  };
  // The sun moves 0.01 a second and the ambient light 0.0001, so 2 s of Day gives 0.52 and 0.5002.
  // A value already beyond the target in the direction of travel jumps to it in one call, however
  // short the frame. Night from 0.001 would go to -0.009 and stops at 0.
  for (Case c : {Case{Phase::Day, 0.5f, 0.5f, 2, 0.52f, 0.5002f},
                 Case{Phase::Dawn, 0.9f, 0.9f, 0.1f, 0.5f, 0.5f},  // above a rising target
                 Case{Phase::Dusk, 1.0f, 1.0f, 2, 0.98f, 0.9998f},
                 Case{Phase::Dusk, 0.1f, 0.1f, 0.1f, 0.25f, 0.25f},  // below a falling target
                 Case{Phase::Night, 0.001f, 0.5f, 1, 0, 0.4999f}}) {
    sun->intensity = c.sun;
    t.runtime().rendering().ambientIntensity = c.ambient;
    // Written directly with no frame run, so the phase method uses exactly this duration.
    t.time().deltaTime = c.dt;
    runPhase(c.phase);
    EXPECT_FLOAT_EQ(sun->intensity, c.wantSun);
    EXPECT_FLOAT_EQ(ambient(), c.wantAmbient);
  }
}

TEST_F(Cycle, PhaseChangesOnlyAtTheNextStartHour) {
  struct Case {
    Phase from;
    int hours;
    Phase want;
  };
  for (Case c :
       {Case{Phase::Dawn, 7, Phase::Dawn}, Case{Phase::Dawn, 8, Phase::Day}, Case{Phase::Day, 17, Phase::Day},
        Case{Phase::Day, 18, Phase::Dusk}, Case{Phase::Dusk, 20, Phase::Night},
        Case{Phase::Night, 5, Phase::Night}, Case{Phase::Night, 6, Phase::Dawn},
        Case{Phase::Day, 20, Phase::Day}}) {  // missed hours are not caught up
    cycle->_hours = c.hours;
    runPhase(c.from);
    EXPECT_EQ(cycle->_dayPhases, c.want) << static_cast<int>(c.from) << " at " << c.hours;
  }
}

TEST_F(Cycle, SkyBlendMovesAtItsSpeedSnapsToTheTargetAndIsLeftAloneThere) {
  struct Case {
    Phase phase;
    float from, dt, want;
  };
  for (Case c : {Case{Phase::Day, 0.5f, 2, 0.52f}, Case{Phase::Dawn, 0.8f, 0.02f, 0.5f},
                 Case{Phase::Night, 0.5f, 2, 0.48f}, Case{Phase::Dusk, 0.1f, 0.02f, 0.25f}}) {
    cycle->_dayPhases = c.phase;
    cycle->_skyboxBlendFactor = c.from;
    t.time().deltaTime = c.dt;
    cycle->UpdateSkybox();
    EXPECT_FLOAT_EQ(cycle->_skyboxBlendFactor, c.want);
    EXPECT_FLOAT_EQ(blend(), c.want);
  }
  // The last case left the factor at 0.25, dusk's target. The marker 7 survives only if the call
  // skips writing to the material.
  sky->setFloat("_Blend", 7);
  cycle->UpdateSkybox();  // already at the dusk value
  EXPECT_FLOAT_EQ(blend(), 7.0f);
}

TEST(DayNightCycleBare, RunsWithoutSunAnimatorOrSky) {
  test::TestScene t;
  auto& cycle = t.object("Sun").addComponent<DayNightCycle>();
  // 1500 frames hold 12 full minute steps after the first frame, which puts the clock at 9:02. The
  // blend factor keeps advancing with no material to receive it.
  t.step(60 * 25);
  EXPECT_EQ(cycle._hours, 9);
  EXPECT_EQ(cycle._dayPhases, DayNightCycle::DayPhases::Day);
  EXPECT_GT(cycle._skyboxBlendFactor, 0.2f);
}

TEST(Skybox, WritesItsBlendEveryFrame) {
  test::TestScene t;
  auto sky = std::make_shared<Material>();
  t.runtime().rendering().skybox = sky;
  auto& s = t.object("Sky").addComponent<skybox>();
  s.skyblend = 0.3f;
  t.step();
  EXPECT_FLOAT_EQ(sky->getFloat("_Blend"), 0.3f);
  // Overwriting the material shows that the component writes again on the next frame, even though
  // its own value has not changed.
  sky->setFloat("_Blend", 1);
  t.step();
  EXPECT_FLOAT_EQ(sky->getFloat("_Blend"), 0.3f);
  t.runtime().rendering().skybox = nullptr;
  // Nothing is asserted here: the frame just has to complete with no skybox set.
  t.step();
}

}  // namespace
}  // namespace bus
