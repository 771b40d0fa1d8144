#pragma once
// A KeyValueStore that lives only in memory, for tests. It keeps a copy of what was last committed so
// that a test can simulate the process dying between commits.

#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoredValues.h"
#include "platform/KeyValueStore.h"

namespace bus::engine {

class MemoryStore final : public KeyValueStore {
 public:
  int getInt(std::string_view key) const override;
  float getFloat(std::string_view key) const override;
  std::string getString(std::string_view key) const override;
  bool hasKey(std::string_view key) const override;

  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

  std::vector<StoredEntry> entries() const override;

  void commit() override;

  /// Commits that carried at least one change; writes of an unchanged value are not changes.
  int commitCount() const { return commitCount_; }
  bool hasUncommittedWrites() const { return pending_; }
  /// Drops every write since the last commit, as a killed and restarted process would see it.
  void discardUncommitted();

 private:
  void changed(bool yes) { pending_ = pending_ || yes; }

  StoredValues values_;
  StoredValues committed_;
  bool pending_ = false;
  int commitCount_ = 0;
};

}  // namespace bus::engine
