#pragma once
// color: the colour buttons of tagged parts (such as the rims). Stores the chosen colour number and,
// while one is chosen, repaints every object with the tag each frame, so that parts shown later (a
// newly shown bus) take it within a frame.

#include <array>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class T>
class ClassBuilder;
class Scene;

/// Colours 1 to 15 of the tagged-part pickers; 0 (or anything else) means none.
struct PartColours {
  Rgba c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15;

  static constexpr int kCount = 15;
  /// Colour number `k`, or null outside 1 … 15.
  const Rgba* colour(int k) const;
};

/// c1 … c15 in order.
inline constexpr std::array<Rgba PartColours::*, PartColours::kCount> kPartColourMembers{
    &PartColours::c1,  &PartColours::c2,  &PartColours::c3,  &PartColours::c4,  &PartColours::c5,
    &PartColours::c6,  &PartColours::c7,  &PartColours::c8,  &PartColours::c9,  &PartColours::c10,
    &PartColours::c11, &PartColours::c12, &PartColours::c13, &PartColours::c14, &PartColours::c15};

/// Paints the main colour of the material of every object tagged `tag` with colour `selected`; the
/// objects found land in `mesh`. Nothing happens for a number outside 1 … 15.
void paintTagged(Scene& scene, const PartColours& colours, int selected, const std::string& tag,
                 std::vector<Ref<GameObject>>& mesh);

class color : public SceneComponent, public PartColours {
 public:
  int colorselected = 0;
  /// The objects found by the last search.
  std::vector<Ref<GameObject>> mesh;
  std::string tag;
  /// The key the chosen colour number is stored under.
  std::string setint;

  void onFrame() override;
  void colorrims(int clr);

  static void describe(ClassBuilder<color>& c);
};

/// Registers c1 … c15 of a class that derives from PartColours.
template <class T>
void describePartColours(ClassBuilder<T>& c) {
  for (int i = 0; i < PartColours::kCount; ++i)
    c.field("c" + std::to_string(i + 1), static_cast<Rgba T::*>(kPartColourMembers[i]));
}

}  // namespace bus
