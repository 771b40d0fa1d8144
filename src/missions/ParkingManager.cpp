/*
 * Referees a parking level: it scores and stores the result once the vehicle has stayed parked for
 * 4 seconds, or fails the level when its time runs out. While parked() holds, onFrame keeps one
 * CheckTimeToFinisheD routine waiting; otherwise it cancels the routine and renews the deadline.
 * It then runs the countdown if the level has a limit. The routine leads to finish and the
 * countdown to TimeFailed. CollisionItem raises CollisionCount directly and handles the failing
 * hit itself.
 */
#include "missions/ParkingManager.h"

#include <cmath>
#include <string_view>

#include "missions/LevelClock.h"
#include "platform/KeyValueStore.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"

namespace bus {

namespace {
// onFrame starts the routine under this name and cancelCheck stops it by the same name, so the two
// must agree.
constexpr std::string_view kCheck = "CheckTimeToFinisheD";
// Sets both the routine's wait and the deadline behind the number on screen, so the two run out
// together.
constexpr float kParkSeconds = 4.0f;

void setMarker(const Ref<MeshRenderer>& r, Rgba c) {
  MeshRenderer* renderer = r.get();
  if (!renderer) return;
  if (auto m = renderer->material()) m->setColor(c);
}
void showTextObject(const Ref<Text>& t, bool on) {
  if (Text* text = t.get()) text->gameObject().setActive(on);
}
}  // namespace

// Makes the player's body kinematic, so that forces no longer move it. Shared by finish,
// TimeFailed and the failing hit in CollisionItem; a missing player or body is passed over.
void freezePlayer(Scene& scene) {
  GameObject* player = scene.findWithTag("Player");
  if (!player) return;
  if (auto* body = player->getComponent<RigidBody>()) body->setKinematic(true);
}

void ParkingManager::describe(ClassBuilder<ParkingManager>& c) {
  c.field("t1", &ParkingManager::t1)
      .field("t2", &ParkingManager::t2)
      .field("t3", &ParkingManager::t3)
      .field("t0", &ParkingManager::t0)
      .field("tFront", &ParkingManager::tFront)
      .field("tBack", &ParkingManager::tBack)
      .field("FinishMenu", &ParkingManager::FinishMenu)
      .field("TimerCountMen", &ParkingManager::TimerCountMen)
      .field("Controller", &ParkingManager::Controller)
      .field("FailedMenu", &ParkingManager::FailedMenu)
      .field("CollisionScore0", &ParkingManager::CollisionScore0)
      .field("CollisionScore1", &ParkingManager::CollisionScore1)
      .field("CollisionScore2", &ParkingManager::CollisionScore2)
      .field("CollisionScore3", &ParkingManager::CollisionScore3)
      .field("isFinish", &ParkingManager::isFinish)
      .field("FinisheD", &ParkingManager::FinisheD)
      .field("Score", &ParkingManager::Score)
      .field("canLoadinnn", &ParkingManager::canLoadinnn)
      .field("endTime", &ParkingManager::endTime)
      .field("CountDownText", &ParkingManager::CountDownText)
      .field("CollistionCountText", &ParkingManager::CollistionCountText)
      .field("FinishScoreText", &ParkingManager::FinishScoreText)
      .field("CollisionCount", &ParkingManager::CollisionCount)
      .field("ParkRenderer", &ParkingManager::ParkRenderer)
      .field("Helper", &ParkingManager::Helper)
      .field("AlarmSound", &ParkingManager::AlarmSound)
      .field("star1", &ParkingManager::star1)
      .field("star2", &ParkingManager::star2)
      .field("star3", &ParkingManager::star3)
      .field("clipSucces", &ParkingManager::clipSucces)
      .field("clipLost", &ParkingManager::clipLost)
      .field("As", &ParkingManager::As)
      .field("timeLimit", &ParkingManager::timeLimit)
      .field("TimeDownMenu", &ParkingManager::TimeDownMenu)
      .field("bestTime", &ParkingManager::bestTime)
      .field("currentTime", &ParkingManager::currentTime)
      .field("_text", &ParkingManager::_text)
      .field("seconds", &ParkingManager::seconds)
      .field("minutes", &ParkingManager::minutes)
      .op("TimeDown", &ParkingManager::TimeDown)
      .op("TimeFailed", &ParkingManager::TimeFailed)
      .op("ReadBestTime", &ParkingManager::ReadBestTime)
      .op("ReadCurrentTIme", &ParkingManager::ReadCurrentTIme);
}

void ParkingManager::onBegin() { startRoutine("begin", begin()); }

TimedRoutine ParkingManager::begin() {
  setActive(TimeDownMenu, timeLimit);
  endTime = static_cast<float>(time().time) + kParkSeconds;
  setText(CountDownText, "3");
  // The result clips get a source of their own, which stays silent until playResult gives it a
  // clip.
  AudioSource& source = gameObject().addComponent<AudioSource>();
  source.spatialBlend = 0;
  source.playOnAwake = false;
  source.loop = false;
  As = source;
  co_await waitSeconds(0.03f);
}

void ParkingManager::onFrame() {
  // Once finish has set this flag the countdown stops too, so minutes and seconds keep the time
  // that was left.
  if (FinisheD) return;
  float now = static_cast<float>(time().time);
  if (parked()) {
    // Without this flag a further check would start on every parked frame.
    if (!checkPending_) {
      checkPending_ = true;
      startRoutine(std::string(kCheck), CheckTimeToFinisheD());
    }
    isFinish = true;
    setMarker(ParkRenderer, Rgba{0, 1, 0, 1});
    if (canLoadinnn) {
      setActive(TimerCountMen, true);
      showTextObject(CountDownText, true);
    }
    // The deadline was last set 4 seconds ahead on a frame that was not parked, so the first
    // parked frame has just under 4 left and shows 3; later, 2.6 left shows 2.
    float left = std::trunc(endTime - now);
    setText(CountDownText, std::to_string(left > 0 ? static_cast<int>(left) : 0));
  } else {
    // Leaving the spot even for one frame throws the wait away, and parking again starts a full
    // one.
    cancelCheck();
    isFinish = false;
    setActive(TimerCountMen, false);
    endTime = now + kParkSeconds;
    setText(CountDownText, "3");
    setMarker(ParkRenderer, Rgba::white());
  }
  if (timeLimit) TimeDown();
}

// Both steps belong together: a stopped routine does not reach its own reset of checkPending_, and
// with the flag still set onFrame would start no new check.
void ParkingManager::cancelCheck() {
  stopRoutine(kCheck);
  checkPending_ = false;
}

TimedRoutine ParkingManager::CheckTimeToFinisheD() {
  co_await waitSeconds(kParkSeconds);
  // Cleared before the tests below, so that if they refuse to finish, onFrame can start another
  // wait.
  checkPending_ = false;
  if (!isFinish || Score || !running()) co_return;
  finish();
}

void ParkingManager::finish() {
  FinisheD = true;
  Score = true;
  KeyValueStore& s = store();
  const int level = s.getInt(keys::LevelID);

  struct Result {
    int coins;
    const Ref<GameObject>* star;
    int stars;
    const std::shared_ptr<AudioClip>* clip;
  };
  // The collision count is the row index: one collision pays CollisionScore1, shows star2 and
  // stores 2 stars. Three collisions still pass the level, but they show no star, leave the stored
  // star count alone and play clipLost.
  const Result results[] = {{CollisionScore0, &star3, 3, &clipSucces},
                            {CollisionScore1, &star2, 2, &clipSucces},
                            {CollisionScore2, &star1, 1, &clipSucces},
                            {CollisionScore3, nullptr, 0, &clipLost}};
  if (CollisionCount >= 0 && CollisionCount < 4) {
    const Result& r = results[CollisionCount];
    s.setInt(keys::Money, s.getInt(keys::Money) + r.coins);
    setText(FinishScoreText, "Awarded Coins : " + std::to_string(r.coins));
    if (r.star) {
      setActive(*r.star, true);
      s.setInt(keys::compose(keys::Star, level), r.stars);
    }
    playResult(*r.clip);
    // Only a race against the clock has a remaining time worth keeping.
    if (timeLimit) updateBestTime(level);
    s.setInt(keys::LevelXP, s.getInt(keys::LevelXP) + r.coins);
    // An untimed level measured no time: its panel shows none rather than a clock that never ran.
    showTextObject(bestTime, timeLimit);
    showTextObject(currentTime, timeLimit);
    // Read after updateBestTime, so a new record already shows in this panel.
    setText(bestTime, ReadBestTime());
    setText(currentTime, ReadCurrentTIme());
    freezePlayer(scene());
  }

  s.setInt(keys::TotalPassed, s.getInt(keys::TotalPassed) + 1);
  // Levels count from 0 and LevelNum is the number unlocked: with 3 unlocked, finishing level 2
  // raises it to 4, while replaying level 1 unlocks nothing.
  if (level + 1 == s.getInt(keys::LevelNum)) {
    s.setInt(keys::LevelNum, s.getInt(keys::LevelNum) + 1);
    s.setInt(keys::PassedLevels, s.getInt(keys::PassedLevels) + 1);
  }
  setActive(FinishMenu, true);
  hideCountdownAndControls();
}

// The best time is the one with the most time remaining. With 1:20 stored, 1:05 changes nothing,
// 1:30 replaces the seconds, and 2:00 replaces both values although its seconds are lower.
void ParkingManager::updateBestTime(int level) {
  KeyValueStore& s = store();
  const std::string minutesKey = keys::compose(keys::Minutes, level);
  const std::string secondsKey = keys::compose(keys::Seconds, level);
  float storedSeconds = s.getFloat(secondsKey);
  if (s.getFloat(minutesKey) == minutes && storedSeconds != seconds && storedSeconds < seconds)
    s.setFloat(secondsKey, seconds);
  if (s.getFloat(minutesKey) < minutes) {
    s.setFloat(minutesKey, minutes);
    s.setFloat(secondsKey, seconds);
  }
}

// Does nothing until begin has created the source.
void ParkingManager::playResult(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = As.get();
  if (!source) return;
  source->clip = clip;
  source->Play();
}

void ParkingManager::hideCountdownAndControls() {
  setActive(TimerCountMen, false);
  showTextObject(CountDownText, false);
  setActive(Controller, false);
}

void ParkingManager::TimeDown() {
  if (runCountdown(minutes, seconds, time().deltaTime)) {
    setText(_text, formatClock(minutes, seconds));
  } else {
    seconds = 0;
    minutes = 0;
    setText(_text, "0:00");
  }
  // Catches the frame in which the time runs out: 0.01 s left minus a 0.02 s frame gives -0.01,
  // and the level fails at once rather than a frame later.
  if (minutes <= 0 && seconds <= 0) TimeFailed();
}

void ParkingManager::TimeFailed() {
  // A level ends once, either way.
  if (!running()) return;
  timedOut_ = true;
  // A parking wait still under way must not finish the level after it has failed.
  cancelCheck();
  playResult(clipLost);
  setActive(FailedMenu, true);
  KeyValueStore& s = store();
  s.setInt(keys::TotalFailed, s.getInt(keys::TotalFailed) + 1);
  hideCountdownAndControls();
  setEnabled(false);
  // TimeFailed can also be called as an operation of its own, when the clock text may still show
  // time left.
  setText(_text, "00:00");
  freezePlayer(scene());
}

std::string ParkingManager::ReadBestTime() {
  const int level = store().getInt(keys::LevelID);
  return "Best Time : " + formatClock(store().getFloat(keys::compose(keys::Minutes, level)),
                                      store().getFloat(keys::compose(keys::Seconds, level)));
}

std::string ParkingManager::ReadCurrentTIme() { return "CurrentTime : " + formatClock(minutes, seconds); }

}  // namespace bus
