#pragma once
// The typed values of a store, held in memory: both stores read from it at once and record their
// writes in it; what differs is only how (and whether) they reach a disk.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/KeyValueStore.h"

namespace bus::engine {

/// Floats count as equal only bit for bit, so that -0 against 0 is a change and a NaN equals itself.
bool sameValue(const StoredValue& a, const StoredValue& b);

/// A value as a person reads it: "int 5", "float 1.5", "string \"text\"". Strings are quoted as in
/// JSON, except that bytes which are not valid UTF-8 show as \xHH, so that every stored string prints.
std::string describeValue(const StoredValue& value);

class StoredValues {
 public:
  /// A missing key, or one holding another type, reads 0, 0.0 or "".
  int getInt(std::string_view key) const;
  float getFloat(std::string_view key) const;
  std::string getString(std::string_view key) const;
  bool has(std::string_view key) const { return map_.find(key) != map_.end(); }
  const StoredValue* find(std::string_view key) const;

  /// Each returns whether anything changed: writing the value a key already holds changes nothing.
  bool set(std::string_view key, StoredValue value);
  /// Compares before copying, so that rewriting an unchanged string allocates nothing.
  bool setString(std::string_view key, std::string_view value);
  bool erase(std::string_view key);
  bool clear();

  bool empty() const { return map_.empty(); }
  /// Every key with its value, sorted by key.
  std::vector<StoredEntry> sorted() const;

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>> map_;
};

}  // namespace bus::engine
