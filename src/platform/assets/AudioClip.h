#pragma once
// A sound: what the game needs of one is its name and length.

#include <string>

namespace bus {

struct AudioClip {
  static constexpr const char* kAssetKind = "clip";
  std::string name;
  /// Seconds.
  float length = 1;
};

}  // namespace bus
