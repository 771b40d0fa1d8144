#pragma once
// ParkingManager: the referee of one parking level. It watches the six parking-space flags, counts
// 3-2-1-0 while the vehicle stands in the space, and after 4 seconds parked scores the attempt by its
// collisions, keeps the best remaining time, unlocks the next level and shows the finish menu. With
// a time limit it also counts the level's minutes and seconds down and fails the level at zero.

#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Text;
class MeshRenderer;
class AudioSource;
struct AudioClip;

class ParkingManager : public SceneComponent {
 public:
  // Corner flags: corner 1 writes t0, 2 t1, 3 t2, 4 t3.
  bool t1 = false;
  bool t2 = false;
  bool t3 = false;
  bool t0 = false;
  bool tFront = false;
  bool tBack = false;
  Ref<GameObject> FinishMenu;
  /// The 3-2-1-0 countdown panel.
  Ref<GameObject> TimerCountMen;
  /// The driving controls, hidden when the level ends.
  Ref<GameObject> Controller;
  Ref<GameObject> FailedMenu;
  /// Coins for finishing with 0, 1, 2 and 3 collisions.
  int CollisionScore0 = 3;
  int CollisionScore1 = 2;
  int CollisionScore2 = 1;
  int CollisionScore3 = 0;
  /// Parked this frame.
  bool isFinish = false;
  bool FinisheD = false;
  bool Score = false;
  bool canLoadinnn = true;
  /// Game-clock seconds at which a parked vehicle completes the level.
  float endTime = 0;
  Ref<Text> CountDownText;
  Ref<Text> CollistionCountText;
  Ref<Text> FinishScoreText;
  int CollisionCount = 0;
  /// The parking-space marker: green while parked, white otherwise.
  Ref<MeshRenderer> ParkRenderer;
  Ref<GameObject> Helper;
  Ref<AudioSource> AlarmSound;
  /// Finish-menu stars for 2, 1 and 0 collisions.
  Ref<GameObject> star1;
  Ref<GameObject> star2;
  Ref<GameObject> star3;
  std::shared_ptr<AudioClip> clipSucces;
  std::shared_ptr<AudioClip> clipLost;
  /// Plays the result clips; made at begin.
  Ref<AudioSource> As;
  bool timeLimit = false;
  Ref<GameObject> TimeDownMenu;
  Ref<Text> bestTime;
  Ref<Text> currentTime;
  Ref<Text> _text;
  /// Time left: seconds, then whole minutes.
  float seconds = 59.0f;
  float minutes = 0;

  void onBegin() override;
  void onFrame() override;

  void TimeDown();
  void TimeFailed();
  std::string ReadBestTime();
  std::string ReadCurrentTIme();
  TimedRoutine CheckTimeToFinisheD();

  /// Whether the level still runs: neither finished nor failed by time.
  bool running() const { return !FinisheD && !timedOut_; }

  static void describe(ClassBuilder<ParkingManager>& c);

 private:
  TimedRoutine begin();
  bool parked() const { return t0 && t2 && t3 && t1 && tFront && tBack; }
  void cancelCheck();
  void finish();
  void updateBestTime(int level);
  void playResult(const std::shared_ptr<AudioClip>& clip);
  void hideCountdownAndControls();

  bool checkPending_ = false;
  bool timedOut_ = false;
};

/// A level's clocks run while its referee does: not once it has finished or failed, nor once it is
/// gone (four collisions destroy it).
inline bool levelRuns(const ParkingManager* referee) { return referee && referee->running(); }

/// Stops the object tagged "Player": its body turns kinematic.
void freezePlayer(Scene& scene);

}  // namespace bus
