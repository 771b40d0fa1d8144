#pragma once
// Liveries and fitted extras that cost nothing, as colours do: the body livery (applyliverysr2 on the
// bus, selectliverysr2 on its garage button) and the rim livery, mud-flap livery, running text,
// strobe and screen (an apply on the bus model, a load behind each garage button). Each apply holds
// its choices' objects in order, n a choice for a list of maxsize × n: choice k (1 … maxsize) shows
// the k-th n and hides the others, choice 0 shows none. A button steps the bus on show to its next
// choice and stores it per bus.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"

namespace bus {

class KeyValueStore;

namespace livery {
/// How many choices `objects` holds under `maxsize`.
int choices(const std::vector<Ref<GameObject>>& objects, int maxsize);
/// The choice stored for the chosen bus under `stem`.
int stored(KeyValueStore& s, std::string_view stem);
/// Shows the objects of `choice` and hides the rest (all of them for 0).
void show(const std::vector<Ref<GameObject>>& objects, int maxsize, int choice);
/// Stores the choice after the one stored under `stem`, back to 0 after the last.
void step(KeyValueStore& s, std::string_view stem, int choiceCount);
}  // namespace livery

class applyliverysr2 : public SceneComponent {
 public:
  std::vector<Ref<GameObject>> sr2;
  int maxsize = 0;

  void onBegin() override { apply(); }
  /// Shows the body livery stored for the chosen bus.
  void apply();

  static void describe(ClassBuilder<applyliverysr2>& c);
};

class selectliverysr2 : public SceneComponent {
 public:
  int maxsize = 0;
  /// The livery of the bus on show, found again at each press.
  Ref<applyliverysr2> livery;

  /// Fits the next body livery to the bus on show.
  void selectsr2livery();

  static void describe(ClassBuilder<selectliverysr2>& c);
};

/// The shape of kepetapply, rimsapply, runningtextapply, stroboapply and tvselect.
template <int Tag>
class MeshApply : public SceneComponent {
 public:
  std::vector<Ref<GameObject>> mesh;
  /// The stored key's stem: the chosen bus's number comes first.
  std::string getstring;
  int maxsize = 0;

  void onBegin() override { apply(); }
  /// Shows the choice stored for the chosen bus.
  void apply() { livery::show(mesh, maxsize, livery::stored(store(), getstring)); }

  static void describe(ClassBuilder<MeshApply>& c);
};

inline constexpr std::array<const char*, 5> kMeshApplyNames{"kepetapply", "rimsapply", "runningtextapply",
                                                            "stroboapply", "tvselect"};
template <int Tag>
struct RefTypeName<MeshApply<Tag>> {
  static std::string get() { return kMeshApplyNames[Tag]; }
};

using kepetapply = MeshApply<0>;
using rimsapply = MeshApply<1>;
using runningtextapply = MeshApply<2>;
using stroboapply = MeshApply<3>;
using tvselect = MeshApply<4>;

/// The shape of kepetload, rimsload, runningtextload, stroboload and loadtv: each steps its apply.
template <class Apply>
class MeshLoad : public SceneComponent {
 public:
  /// The apply of the bus on show, found again at each press.
  Ref<Apply> mesh;
  /// What the button fits, for the player.
  std::string namamesh;
  /// The stored key's stem, used when the bus's apply names none.
  std::string setstring;

  /// Fits the next choice to the bus on show.
  void selectsr2livery();

  static void describe(ClassBuilder<MeshLoad>& c);
};

using kepetload = MeshLoad<kepetapply>;
using rimsload = MeshLoad<rimsapply>;
using runningtextload = MeshLoad<runningtextapply>;
using stroboload = MeshLoad<stroboapply>;
using loadtv = MeshLoad<tvselect>;

}  // namespace bus
