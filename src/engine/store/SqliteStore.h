#pragma once
// The save file: a KeyValueStore in one SQLite database. Every value is cached in memory at open, so
// reads and writes never touch the disk; commit() writes what changed in one transaction, and a commit
// that returned has been synced (WAL, synchronous=FULL), so it survives a killed process or a power cut.
// One thread at a time.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/store/StoredValues.h"
#include "platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bus::engine {

/// $XDG_DATA_HOME/busgame/save.db, else $HOME/.local/share/busgame/save.db, else ./busgame-save.db.
std::filesystem::path defaultSavePath();

class SqliteStore final : public KeyValueStore {
 public:
  /// Written into the file header so that we recognise our own files ("BuSg").
  static constexpr std::int32_t kApplicationId = 0x42755367;
  /// The table layout's version, kept in PRAGMA user_version; a file with a higher one is refused.
  static constexpr int kSchemaVersion = 1;

  struct OpenResult {
    /// Null when the file could not be opened; error then says which path and why.
    std::unique_ptr<SqliteStore> store;
    std::string error;
    /// Things the player may want to know even though the store opened, e.g. that a damaged save
    /// file was moved aside and where to.
    std::vector<std::string> notes;
  };

  /// Opens or creates the store at file, creating missing folders. A file that is damaged or belongs
  /// to another program is renamed next to itself (never overwriting anything) and a new store started.
  static OpenResult open(const std::filesystem::path& file);

  /// Commits pending writes.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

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

  /// On failure (disk full, I/O error, another process writing the file) nothing is written, the writes
  /// stay pending for the next commit and lastError() says why.
  void commit() override;

  const std::filesystem::path& path() const { return path_; }
  /// Why the last commit failed; empty once one succeeds.
  const std::string& lastError() const { return lastError_; }
  bool hasUncommittedWrites() const { return deleteAllPending_ || !dirty_.empty(); }

 private:
  struct CloseDb {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Db = std::unique_ptr<sqlite3, CloseDb>;
  using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  struct Attempt;

  SqliteStore() = default;
  static Attempt attempt(const std::filesystem::path& file);
  void markDirty(std::string_view key);

  std::filesystem::path path_;
  // Statements are declared after db_ so that they are finalized before it closes.
  Db db_;
  Stmt begin_, commit_, rollback_, upsert_, erase_, eraseAll_;

  StoredValues values_;
  KeySet dirty_;
  bool deleteAllPending_ = false;
  std::string lastError_;
};

}  // namespace bus::engine
