#pragma once
// Prefab files (scenes/prefabs/NAME.json): one object tree written once, used by scenes and other
// prefabs as a template or an object, with overrides by object path. A scene file's prefab uses are
// expanded into plain objects before the file is checked or built, so the rest of the loader sees
// only objects.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ReflectJson.h"

namespace bus::engine {

/// A prefab or scene name is a plain file name in its folder: no path, no "..".
bool isPlainFileName(std::string_view name);

class PrefabLibrary {
 public:
  /// An empty folder means no prefabs: any use is refused.
  explicit PrefabLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

  /// `doc` with every prefab use replaced by the prefab's tree and the prefabs' assets added.
  /// Objects that came from a prefab carry "$file", the file to name in later errors. With
  /// `reread`, the prefab files are read again; otherwise the copies read last time are used, so
  /// that a build sees what its check saw.
  Json expand(const Json& doc, const std::string& fileName, bool reread, std::vector<std::string>& errors);

  /// The file a prefab name stands for.
  std::filesystem::path file(std::string_view name) const { return folder_ / (std::string(name) + ".json"); }
  /// Whether every prefab file read so far still holds the text it was read from.
  bool unchangedOnDisk() const;

 private:
  friend class Expansion;
  std::filesystem::path folder_;
  struct Read {
    Json doc;
    std::string error;
    std::string text;
  };
  std::map<std::string, Read, std::less<>> read_;
};

}  // namespace bus::engine
