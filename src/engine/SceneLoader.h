#pragma once
// Builds scenes from scene files (scenes/NAME.json). A file is checked whole before anything of it
// is built: an unknown component, field or operation, or a malformed value, refuses the file with
// errors naming the file and the entry. Prefab uses are expanded first (engine/Prefabs.h).

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Prefabs.h"
#include "engine/audio/SoundFiles.h"
#include "platform/ReflectJson.h"
#include "platform/Scene.h"

namespace bus::engine {

struct SceneLoadResult {
  bool ok = false;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

class SceneLoader {
 public:
  /// Prefab uses resolve to files in `prefabFolder`; without one, a use is refused. Clips play the
  /// recordings in `soundFolder` that match them.
  explicit SceneLoader(const Registry& registry, std::filesystem::path prefabFolder = {},
                       std::filesystem::path soundFolder = {})
      : registry_(registry), prefabs_(std::move(prefabFolder)), sounds_(std::move(soundFolder)) {}

  /// Reads and parses a scene file; on failure `error` says why.
  static bool readFile(const std::filesystem::path& file, Json& out, std::string& error);
  /// The file's text, only from a regular file; on failure `error` says why.
  static bool readText(const std::filesystem::path& file, std::string& text, std::string& error);
  /// Parses a scene or prefab file's text; errors name `file`.
  static bool parse(const std::string& text, const std::filesystem::path& file, Json& out, std::string& error);

  /// Checks `doc` in a scratch scene; builds nothing in `into`. With `expanded`, the document with
  /// its prefab uses expanded is kept there, for buildExpanded.
  SceneLoadResult check(const Json& doc, const std::string& fileName, Services& services,
                        Json* expanded = nullptr) const;
  /// Builds `doc` into `into`; the new components get onCreate at the end, once every field is set.
  /// The prefab files are those the last check read, so that a checked file builds as it was checked.
  SceneLoadResult build(const Json& doc, const std::string& fileName, Scene& into) const;
  /// Builds a document that check() passed and expanded.
  SceneLoadResult buildExpanded(const Json& expanded, const std::string& fileName, Scene& into) const;
  /// Whether every prefab file the checks read still holds what they read.
  bool prefabsUnchanged() const { return prefabs_.unchangedOnDisk(); }

 private:
  const Registry& registry_;
  mutable PrefabLibrary prefabs_;
  mutable SoundLibrary sounds_;
};

}  // namespace bus::engine
