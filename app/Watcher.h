#pragma once
// What a designer asks to see while a scene runs: the values each --watch names, printed with
// the frame number whenever they change. A watch is
//
//   PATH                  the object's active state, world position and rotation
//   PATH:active | PATH:position | PATH:rotation
//   PATH:Class.field      a registered field of a component ("Class.*" or "Class": all of them);
//                         besides the registered fields: enabled, AudioSource.playing,
//                         WheelCollider.rpm and WheelCollider.isGrounded
//   PATH:material.prop    a property of the object's renderer's first material ("material[1].prop":
//                         the second); colours, floats, textures and texture offsets
//
// PATH is an object path ("Bus0(Clone)/WheelRL"); in each of its parts `*` stands for any run of
// characters and `?` for one, and a part `**` for any number of levels ("Bus0(Clone)/**": everything below).
// Inactive objects count.

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ReflectJson.h"
#include "platform/Scene.h"

namespace bus::app {

class Watcher {
 public:
  /// Adds a watch; false, with `error` saying why, when it names no known class, field or property.
  bool add(std::string_view watch, const Registry& registry, std::string& error);
  /// Prints each watched value that is new, changed or gone since the last call.
  void frame(const Scene& scene, int frameCount, std::ostream& out);
  /// Every watched value as it stands, "label = value", without printing or remembering it.
  std::vector<std::string> snapshot(const Scene& scene);
  /// The watches that have matched nothing so far.
  std::vector<std::string> unmatched() const;

  /// A value as the watcher prints it: floats to a millimetre's precision (three decimals, trailing
  /// zeros dropped), so that noise below it prints nothing.
  static std::string format(const Json& value);

 private:
  enum class What { Object, Active, Position, Rotation, Field, AllFields, Material };
  struct Watch {
    std::string text;
    std::vector<std::string> path;  // one pattern per level
    What what = What::Object;
    const ClassInfo* cls = nullptr;
    std::string name;  // the field, or the material property
    int slot = 0;      // which material
    bool matched = false;
  };
  using Values = std::vector<std::pair<std::string, Json>>;

  void collect(const Watch& watch, const GameObject& object, const std::string& path, Values& out) const;
  /// The watched values of the scene now; `seen` gets their labels.
  Values current(const Scene& scene, std::set<std::string>& seen);

  std::vector<Watch> watches_;
  std::map<std::string, std::string> shown_;
};

}  // namespace bus::app
