#pragma once
// Components that scenes carry with their configuration and buttons but that change nothing: the
// spoiler placeholders and the livery, running-text, strobe and screen holders.

#include <array>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/SceneComponent.h"

namespace bus {

class Tspoiler : public SceneComponent {
 public:
  static void describe(ClassBuilder<Tspoiler>&) {}
};

class Tspoilerselection : public SceneComponent {
 public:
  static void describe(ClassBuilder<Tspoilerselection>&) {}
};

class applyliverysr2 : public SceneComponent {
 public:
  std::vector<Ref<GameObject>> sr2;
  int maxsize = 0;

  /// Liveries are configured but not applied: nothing changes.
  void apply() {}

  static void describe(ClassBuilder<applyliverysr2>& c);
};

class selectliverysr2 : public SceneComponent {
 public:
  int maxsize = 0;
  Ref<applyliverysr2> livery;

  void selectsr2livery() {}

  static void describe(ClassBuilder<selectliverysr2>& c);
};

/// The shape of kepetapply, rimsapply, runningtextapply, stroboapply and tvselect.
template <int Tag>
class MeshApply : public SceneComponent {
 public:
  std::vector<Ref<GameObject>> mesh;
  std::string getstring;
  int maxsize = 0;

  void apply() {}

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

/// The shape of kepetload, rimsload, runningtextload, stroboload and loadtv: each names its apply.
template <class Apply>
class MeshLoad : public SceneComponent {
 public:
  Ref<Apply> mesh;
  std::string namamesh;
  std::string setstring;

  void selectsr2livery() {}

  static void describe(ClassBuilder<MeshLoad>& c);
};

using kepetload = MeshLoad<kepetapply>;
using rimsload = MeshLoad<rimsapply>;
using runningtextload = MeshLoad<runningtextapply>;
using stroboload = MeshLoad<stroboapply>;
using loadtv = MeshLoad<tvselect>;

class wingapply : public SceneComponent {
 public:
  static void describe(ClassBuilder<wingapply>&) {}
};

class wingload : public SceneComponent {
 public:
  static void describe(ClassBuilder<wingload>&) {}
};

}  // namespace bus
