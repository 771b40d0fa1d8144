#pragma once
// The persistent store of string-keyed int, float and string values that carries all progress and
// settings. A missing key, or a key read as a type it does not hold, reads 0, 0.0 or "".

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bus {

using StoredValue = std::variant<std::int32_t, float, std::string>;

struct StoredEntry {
  std::string key;
  StoredValue value;
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual int getInt(std::string_view key) const = 0;
  virtual float getFloat(std::string_view key) const = 0;
  virtual std::string getString(std::string_view key) const = 0;
  virtual bool hasKey(std::string_view key) const = 0;

  /// A write is visible to readers at once; it becomes durable no later than the next commit().
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;

  /// Every key with its value, sorted by key.
  virtual std::vector<StoredEntry> entries() const = 0;

  /// Makes every write since the last commit durable in one step; nothing happens when there was none.
  /// The runtime calls it at the end of each frame.
  virtual void commit() = 0;

  /// Why writes are not reaching the disk at the moment, in words for the player; empty while they
  /// are, and always for a store without a disk. A window shows it as a notice while it lasts.
  virtual std::string saveProblem() const { return {}; }
  bool saveFailing() const { return !saveProblem().empty(); }
};

}  // namespace bus
