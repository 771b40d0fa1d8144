#pragma once
// animvehicle: the cabin panel. Each panel button calls one operation: door, wipers, engine,
// mirrors, lamps, signals, passengers, the fuel tank and the accessories. The door, wiper and passenger animations
// follow at once; the rain glass, the mirrors and the engine (its sound, indicator objects and the
// buttons that only work while it runs) are re-applied every frame from the flags.

#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

template <class T>
class ClassBuilder;
class Animator;
class sein;
class spion;
class lightsystem;
class VehicleAudio2017;
class rainglass;
class kmh;
class kumpulanacc;
struct AudioClip;

class animvehicle : public SceneComponent {
 public:
  /// Moved to the player's bus every frame.
  Ref<Transform> followplayer;
  /// Collaborators found at begin; a missing one leaves its field empty.
  Ref<Animator> animdoor;
  Ref<sein> sen;
  Ref<bus::spion> spiononoff;
  Ref<Transform> player;
  Ref<lightsystem> light;
  Ref<Animator> wiper;
  Ref<VehicleAudio2017> playeraudio;
  /// Panel buttons shown only while the engine runs.
  std::vector<Ref<GameObject>> tombol;
  std::shared_ptr<AudioClip> startengine;
  /// Shown while the engine runs.
  Ref<GameObject> startaudio;
  /// Shown while the engine is off.
  Ref<GameObject> offaudio;
  Ref<rainglass> glassujan;
  Ref<Animator> pass;
  Ref<kmh> bensin;
  /// The player's bus's accessories: the panel's ACC OFF reaches the spawned bus through it.
  Ref<kumpulanacc> acc;
  /// Lamps on the panel's buttons, each shown while its switch is on (ENGINE has startaudio).
  Ref<GameObject> doorLamp;
  Ref<GameObject> wiperLamp;
  Ref<GameObject> mirrorLamp;
  Ref<GameObject> headlightLamp;
  Ref<GameObject> highBeamLamp;
  Ref<GameObject> lowBeamLamp;
  Ref<GameObject> brakeLampOn;
  Ref<GameObject> brakeLampOff;
  Ref<GameObject> leftLamp;
  Ref<GameObject> rightLamp;
  Ref<GameObject> hazardLamp;
  Ref<GameObject> signalOffLamp;
  bool _door = false;
  bool _wiper = false;
  bool _engine = false;
  bool _spion = false;
  bool _pass = false;

  void onBegin() override;
  void onFrame() override;

  void door();
  void wipe();
  void engineonoff() { _engine = !_engine; }
  void spion() { _spion = !_spion; }
  void HL();
  void dimnyala();
  void dimmati();
  void remon();
  void remoff();
  void bahaya();
  void seinl();
  void seinr();
  void seinoff();
  void passmasuk();
  void passkeluar();
  void isibensin();
  void accoff();

  static void describe(ClassBuilder<animvehicle>& c);

 private:
  void showSwitches();
};

}  // namespace bus
