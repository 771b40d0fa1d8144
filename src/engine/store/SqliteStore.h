#pragma once
// The save file: a KeyValueStore in one SQLite database. Every value is cached in memory at open, so
// reads and writes never touch the disk; commit() writes what changed in one transaction, and a commit
// that returned has been synced (WAL, synchronous=FULL), so it survives a killed process or a power cut.
// One thread at a time, and one process per file: the store holds a lock on it while open.
//
// Each file carries an identity in its header (PRAGMA user_version: the layout in the low byte, above it a
// generation that moves on each time the write-ahead log starts over, and a random id of the save). The
// first commit of each new log writes it, so a log left beside a file it does not belong to is known
// before SQLite applies it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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
  /// The table layout's version, kept in the low byte of PRAGMA user_version; a file with a higher one
  /// is refused.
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
  /// to another program is renamed next to itself (never overwriting anything) and a new store started
  /// with whatever values of a damaged one still read. A write-ahead log that belongs to another file
  /// is moved aside with a copy of the file, which then opens without it. A file another process has
  /// open is refused.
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
  /// Why the last commit failed, for the player; empty once one succeeds.
  const std::string& lastError() const { return lastError_; }
  std::string saveProblem() const override { return lastError_; }
  bool hasUncommittedWrites() const { return deleteAllPending_ || !dirty_.empty(); }
  /// Called once when commits start failing, with the problem, and once with "" when one succeeds again.
  void setProblemListener(std::function<void(const std::string&)> listener) {
    listener_ = std::move(listener);
  }
  /// Called after each commit that wrote to the file (the browser copies the file to lasting storage then).
  void setCommitListener(std::function<void()> listener) { committed_ = std::move(listener); }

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

  // An advisory lock on "<file>-lock" or on the file itself; the kernel drops it when the process dies,
  // so it never goes stale.
  class FileLock {
   public:
    FileLock() = default;
    explicit FileLock(int fd) : fd_(fd) {}
    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();
    /// Whether the lock is on the file `file` names now.
    bool sameFile(const std::filesystem::path& file) const;

   private:
    int fd_ = -1;
  };

  struct Attempt;
  struct Header;

  SqliteStore() = default;
  static Attempt attempt(const std::filesystem::path& file);
  // The steps of an attempt; each false when the attempt stops there, with the reason in it.
  static bool readHeader(sqlite3* db, bool logged, std::optional<std::uint32_t> own, Header& header,
                         Attempt& a);
  static bool setUp(sqlite3* db, const std::filesystem::path& file, const Header& header,
                    std::uint32_t& identity, Attempt& a);
  bool readValues(sqlite3* db, const std::filesystem::path& file, Attempt& a);
  bool prepareStatements(sqlite3* db, Attempt& a);
  void markDirty(std::string_view key);
  // Folds the log into the file and empties it; the next commit then starts a new generation.
  bool checkpoint();
  // One transaction of the pending writes, rolled back on failure, when *reason says why.
  int writePending(std::uint32_t stamp, std::string* reason);

  std::filesystem::path path_;
  // Declared first, so that it is released only after the database has closed.
  FileLock lock_, inodeLock_;
  // Statements are declared after db_ so that they are finalized before it closes.
  Db db_;
  Stmt begin_, commit_, rollback_, upsert_, erase_, eraseAll_;

  StoredValues values_;
  KeySet dirty_;
  bool deleteAllPending_ = false;
  std::string lastError_;
  std::function<void(const std::string&)> listener_;
  std::function<void()> committed_;

  // The file's identity as this connection sees it (PRAGMA user_version).
  std::uint32_t identity_ = 0;
  bool stampPending_ = false;
  int walFrames_ = 0;
};

}  // namespace bus::engine
