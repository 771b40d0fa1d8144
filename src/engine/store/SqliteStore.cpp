#include "engine/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "platform/FloatText.h"

namespace bus::engine {

namespace fs = std::filesystem;

namespace {

// The type column. These numbers are part of the file format.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;  // the value is the float's bit pattern, so every float reads back exactly
constexpr int kTypeString = 3;

// Opening and closing may wait for another process holding the file; a frame's commit should not stall,
// and its writes simply go with the next commit if it gives up.
constexpr int kBusyTimeoutOpenMs = 2000;
constexpr int kBusyTimeoutCommitMs = 100;

// Files SQLite may keep next to the database; they belong to it and move with it.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// Past this many frames in the log, a commit folds it into the file (SQLite's own default is the same).
constexpr int kCheckpointFrames = 1000;

// The identity in PRAGMA user_version: bits 0-7 the layout, 8-15 the log generation, 16-30 the save's id.
std::uint32_t layoutOf(std::uint32_t identity) { return identity & 0xffu; }
std::uint32_t generationOf(std::uint32_t identity) { return (identity >> 8) & 0xffu; }
std::uint32_t saveIdOf(std::uint32_t identity) { return (identity >> 16) & 0x7fffu; }

std::uint32_t nextGeneration(std::uint32_t identity) {
  return (identity & ~0xff00u) | (((generationOf(identity) + 1) & 0xffu) << 8);
}

std::uint32_t newIdentity(int layout) {
  std::random_device random;
  const std::uint32_t id = 1 + random() % 0x7fffu;
  return (id << 16) | static_cast<std::uint32_t>(layout);
}

// Whether a log whose newest header says `logged` continues a file whose own header says `own`: the
// same save, and the generation the file holds or the one after it.
bool logBelongs(std::uint32_t own, std::uint32_t logged) {
  if ((own >> 8) == (logged >> 8)) return true;
  if (saveIdOf(own) == saveIdOf(logged) && generationOf(logged) == ((generationOf(own) + 1) & 0xffu)) {
    return true;
  }
  // A file without an id yet gets its first one in a log of generation 0.
  return saveIdOf(own) == 0 && generationOf(logged) == 0;
}

bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

bool diskFull(int err) { return err == ENOSPC || err == EDQUOT; }

std::string errnoWords(int err) { return diskFull(err) ? "the disk is full" : std::strerror(err); }

// What went wrong, in words a player understands.
std::string reasonFor(sqlite3* db, int rc) {
  const int primary = rc & 0xff;
  const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && db && diskFull(sqlite3_system_errno(db)))) {
    return "the disk is full";
  }
  if (primary == SQLITE_IOERR) return "the disk could not be read or written (" + detail + ")";
  if (primary == SQLITE_READONLY) return "the file or its folder is read-only";
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "another program is using the file";
  return detail;
}

std::string adviceFor(const std::string& reason) {
  return reason.starts_with("the disk is full") ? " Free some space on the disk." : "";
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// Runs a statement and reads column 0 of its first row, if any.
int queryFirst(sqlite3* db, const char* sql, std::int64_t* number, std::string* text) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      if (number) *number = sqlite3_column_int64(stmt, 0);
      if (text) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        *text = t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt, 0)) : "";
      }
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

std::uintmax_t sizeOf(const fs::path& p) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(p, ec);
  return ec ? 0 : size;
}

// The identity in the file's own header, read past SQLite so that no log is applied; none when the file
// is not a database.
std::optional<std::uint32_t> headerIdentity(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[100] = {};
  if (!in.read(header, sizeof header)) return std::nullopt;
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return std::nullopt;
  std::uint32_t value = 0;
  for (int i = 60; i < 64; ++i) value = (value << 8) | static_cast<unsigned char>(header[i]);
  return value;
}

// Takes the lock on "<file>-lock" and writes our process id into it; -1 with *error set when another
// process holds it.
int lockSaveFile(const fs::path& file, std::string* error) {
  const fs::path lockPath = withSuffix(file, "-lock");
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    *error = "its lock file " + quoted(lockPath) + " cannot be made: " + errnoWords(errno);
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    char text[24] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    const long pid = got > 0 ? std::strtol(text, nullptr, 10) : 0;
    ::close(fd);
    *error = err == EWOULDBLOCK ? "another copy of the game" +
                                      (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
                                      " has it open; close that one first"
                                : "locking it failed: " + errnoWords(err);
    return -1;
  }
  // Only for the message another instance gets, so failing to write it (a full disk) does no harm.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
  }
  return fd;
}

// The process that holds a whole-file lock on (device, inode), from the kernel's list; 0 when unknown.
long flockHolder(dev_t device, ino_t inode) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    // "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234567 0 EOF"
    char kind[16] = {}, mode[16] = {}, access[16] = {};
    long pid = 0;
    unsigned major = 0, minor = 0;
    unsigned long long node = 0;
    if (std::sscanf(line.c_str(), "%*d: %15s %15s %15s %ld %x:%x:%llu", kind, mode, access, &pid, &major,
                    &minor, &node) == 7 &&
        std::strcmp(kind, "FLOCK") == 0 && node == inode && makedev(major, minor) == device) {
      return pid;
    }
  }
  return 0;
}

// Locks the save file itself, so that a second name for it (a hard link, another path through a linked
// folder) cannot open it twice: SQLite would keep a log for each name and one game's saves would be lost.
// -1 with *error set when another process holds it.
int lockSaveInode(const fs::path& file, std::string* error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = "it cannot be read: " + errnoWords(errno);
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    struct stat st {};
    const long pid = ::fstat(fd, &st) == 0 ? flockHolder(st.st_dev, st.st_ino) : 0;
    ::close(fd);
    *error = err == EWOULDBLOCK ? "another copy of the game" +
                                      (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
                                      " has it open under another name; close that one first"
                                : "locking it failed: " + errnoWords(err);
    return -1;
  }
  return fd;
}

bool anyExists(const fs::path& p) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(p, ec)) || (ec && ec != std::errc::no_such_file_or_directory))
    return true;
  for (const char* suffix : kCompanionSuffixes) {
    if (fs::exists(fs::symlink_status(withSuffix(p, suffix), ec))) return true;
  }
  return false;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames file and its companions to a name that nothing uses yet, which goes to movedTo.
bool moveAside(const fs::path& file, const std::string& label, fs::path* movedTo, std::string* error) {
  const std::string base = file.filename().string() + "." + label + "-" + timestamp();
  fs::path target;
  for (int n = 1; target.empty(); ++n) {
    if (n > 1000) {
      *error = "no free name for it next to " + quoted(file);
      return false;
    }
    fs::path candidate = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
    if (!anyExists(candidate)) target = candidate;
  }
  std::error_code ec;
  // A log may be found without its database; a missing file leaves its not-found in ec.
  if (fs::exists(fs::symlink_status(file, ec)))
    fs::rename(file, target, ec);
  else
    ec.clear();
  if (ec) {
    *error = "renaming it to " + quoted(target) + " failed: " + ec.message();
    return false;
  }
  // A stale -wal left next to a new database would be replayed into it, so these have to move too.
  for (const char* suffix : kCompanionSuffixes) {
    fs::path companion = withSuffix(file, suffix);
    if (!fs::exists(fs::symlink_status(companion, ec))) continue;
    fs::rename(companion, withSuffix(target, suffix), ec);
    if (ec) {
      *error = "renaming " + quoted(companion) + " failed: " + ec.message();
      return false;
    }
  }
  *movedTo = target;
  return true;
}

}  // namespace

fs::path defaultSavePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "busgame" / "save.db";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "busgame" / "save.db";
  return fs::path(".") / "busgame-save.db";
}

void SqliteStore::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteStore::FinalizeStmt::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SqliteStore::FileLock& SqliteStore::FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

SqliteStore::FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool SqliteStore::FileLock::sameFile(const fs::path& file) const {
  struct stat held {
  }, named{};
  return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::stat(file.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

namespace {

// A check of one stored value, kept beside it in the row: SQLite keeps no checksums, so a byte flipped
// inside a value would otherwise read as another value. FNV-1a (64 bits) over the key, the type and the
// value as bound.
std::int64_t valueCheck(std::string_view key, int type, std::int64_t number, std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  auto mix = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
  for (char c : key) mix(static_cast<unsigned char>(c));
  mix(0);
  mix(static_cast<unsigned char>(type));
  if (type == kTypeString) {
    for (char c : text) mix(static_cast<unsigned char>(c));
  } else {
    for (int i = 0; i < 64; i += 8) mix(static_cast<unsigned char>(static_cast<std::uint64_t>(number) >> i));
  }
  return bitCast<std::int64_t>(h);
}

enum class Row {
  kRead,
  kUnchecked,   // read; written by a game that kept no checks, or changed by one since
  kUnreadable,  // not a value we could have written
  kDamaged,     // its check does not match
};

// Reads a row of (key, type, value[, check]) into out, unless it is unreadable or damaged.
Row readRow(sqlite3_stmt* rows, StoredValues& out, std::string* key) {
  const unsigned char* keyText = sqlite3_column_text(rows, 0);
  key->assign(keyText ? reinterpret_cast<const char*>(keyText) : "",
              static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
  const int type = sqlite3_column_int(rows, 1);
  const int storage = sqlite3_column_type(rows, 2);
  const std::int64_t number = sqlite3_column_int64(rows, 2);
  std::string_view text;
  if (storage == SQLITE_TEXT) {
    const unsigned char* t = sqlite3_column_text(rows, 2);
    text = std::string_view(reinterpret_cast<const char*>(t),
                            static_cast<std::size_t>(sqlite3_column_bytes(rows, 2)));
  }
  const bool checked = sqlite3_column_count(rows) > 3 && sqlite3_column_type(rows, 3) == SQLITE_INTEGER;
  if (checked && sqlite3_column_int64(rows, 3) != valueCheck(*key, type, number, text)) return Row::kDamaged;
  if (type == kTypeInt && storage == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
      number <= std::numeric_limits<std::int32_t>::max()) {
    out.set(*key, static_cast<std::int32_t>(number));
  } else if (type == kTypeFloat && storage == SQLITE_INTEGER && number >= 0 &&
             number <= std::numeric_limits<std::uint32_t>::max()) {
    out.set(*key, bitCast<float>(static_cast<std::uint32_t>(number)));
  } else if (type == kTypeString && storage == SQLITE_TEXT) {
    out.setString(*key, text);
  } else {
    return Row::kUnreadable;
  }
  return checked ? Row::kRead : Row::kUnchecked;
}

// Whether the file's table keeps a check beside each value.
bool hasChecks(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  const bool has = sqlite3_prepare_v2(db, "SELECT sum FROM kv LIMIT 0", -1, &stmt, nullptr) == SQLITE_OK;
  sqlite3_finalize(stmt);
  return has;
}

// What still reads of a damaged file: a scan forwards to the first bad page, then one backwards to it.
// Values whose check fails are left out.
StoredValues salvage(sqlite3* db) {
  StoredValues out;
  std::string key;
  const bool checks = hasChecks(db);
  for (const char* order : {"", " ORDER BY key DESC"}) {
    const std::string sql =
        std::string("SELECT key, type, value") + (checks ? ", sum" : "") + " FROM kv" + order;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) == SQLITE_OK) {
      while (sqlite3_step(rows) == SQLITE_ROW) readRow(rows, out, &key);
    }
    sqlite3_finalize(rows);
  }
  return out;
}

}  // namespace

struct SqliteStore::Attempt {
  enum class Verdict { kOpened, kDamaged, kForeign, kStrayLog, kFailed };
  Verdict verdict = Verdict::kFailed;
  std::string reason;
  std::unique_ptr<SqliteStore> store;
  std::vector<std::string> notes;
  /// Of a damaged file, the values that still read.
  StoredValues salvaged;

  /// Stops here: `verdict` with `why`; false, for the caller to return.
  bool stop(Verdict v, std::string why) {
    verdict = v;
    reason = std::move(why);
    return false;
  }
  /// A failing SQLite call: damage keeps what still reads.
  bool fail(sqlite3* db, int code, const std::string& what) {
    verdict = isDamage(code) ? Verdict::kDamaged : Verdict::kFailed;
    reason = reasonFor(db, code) + " (" + what + ")";
    if (verdict == Verdict::kDamaged && db) salvaged = salvage(db);
    return false;
  }
};

/// What the file's header says, read through its log without writing the log into it.
struct SqliteStore::Header {
  std::int64_t appId = 0;
  std::int64_t tables = 0;
  std::uint32_t identity = 0;
  bool ours() const { return appId == kApplicationId; }
};

bool SqliteStore::readHeader(sqlite3* raw, bool logged, std::optional<std::uint32_t> own, Header& h,
                             Attempt& a) {
  using Verdict = Attempt::Verdict;
  std::int64_t version = 0;
  std::string check;
  int rc = queryFirst(raw, "PRAGMA user_version", &version, nullptr);
  if (rc != SQLITE_OK) return a.fail(raw, rc, "reading the header");
  h.identity = static_cast<std::uint32_t>(version);
  if (logged && own && !logBelongs(*own, h.identity)) {
    return a.stop(Verdict::kStrayLog, "the file is save " + std::to_string(saveIdOf(*own)) + "." +
                                          std::to_string(generationOf(*own)) + ", its log writes save " +
                                          std::to_string(saveIdOf(h.identity)) + "." +
                                          std::to_string(generationOf(h.identity)));
  }
  if ((rc = queryFirst(raw, "PRAGMA application_id", &h.appId, nullptr)) != SQLITE_OK) {
    return a.fail(raw, rc, "reading the header");
  }
  if ((rc = queryFirst(raw, "SELECT count(*) FROM sqlite_master", &h.tables, nullptr)) != SQLITE_OK) {
    return a.fail(raw, rc, "reading the schema");
  }
  if (!h.ours() && h.tables > 0) {
    return a.stop(Verdict::kForeign, "it has tables and application id " + std::to_string(h.appId) +
                                         " instead of ours, " + std::to_string(kApplicationId));
  }
  if ((rc = queryFirst(raw, "PRAGMA quick_check", nullptr, &check)) != SQLITE_OK) {
    return a.fail(raw, rc, "checking the file");
  }
  if (check != "ok") {
    a.salvaged = salvage(raw);
    return a.stop(Verdict::kDamaged, "the integrity check says " + check);
  }
  if (h.ours() && static_cast<int>(layoutOf(h.identity)) > kSchemaVersion) {
    return a.stop(Verdict::kFailed, "it was written by a newer version of the game (layout " +
                                        std::to_string(layoutOf(h.identity)) + ")");
  }
  return true;
}

bool SqliteStore::setUp(sqlite3* raw, const fs::path& file, const Header& h, std::uint32_t& current,
                        Attempt& a) {
  std::string mode;
  int rc = queryFirst(raw, "PRAGMA journal_mode=WAL", nullptr, &mode);
  if (rc != SQLITE_OK) return a.fail(raw, rc, "switching to write-ahead logging");
  if (mode != "wal") {
    a.notes.push_back("The save file " + quoted(file) +
                      " cannot use write-ahead logging here (journal mode " + mode +
                      "); saving is slower but just as safe.");
  }
  if ((rc = sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return a.fail(raw, rc, "setting synchronous mode");
  }
  current = h.identity;
  if (!h.ours() || static_cast<int>(layoutOf(h.identity)) != kSchemaVersion || h.tables == 0 ||
      saveIdOf(h.identity) == 0) {
    current =
        saveIdOf(h.identity) != 0 ? (h.identity & ~0xffu) | kSchemaVersion : newIdentity(kSchemaVersion);
    const std::string setup = "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) +
                              "; PRAGMA user_version=" + std::to_string(current) +
                              "; CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL,"
                              " type INTEGER NOT NULL, value) WITHOUT ROWID; COMMIT;";
    if ((rc = sqlite3_exec(raw, setup.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      return a.fail(raw, rc, "setting up the file");
    }
  }
  // A save from before values had checks gains the column. A game of that time still reads and writes
  // the file as it always did; the trigger drops the check of each value it changes, which then reads as
  // unchecked and gets a new check, instead of as damage.
  if (!hasChecks(raw) &&
      (rc = sqlite3_exec(raw,
                         "BEGIN IMMEDIATE; ALTER TABLE kv ADD COLUMN sum INTEGER;"
                         " CREATE TRIGGER IF NOT EXISTS kv_sum_stale AFTER UPDATE OF type, value ON kv"
                         " WHEN NEW.sum IS OLD.sum BEGIN UPDATE kv SET sum = NULL WHERE key = NEW.key; END;"
                         " COMMIT;",
                         nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return a.fail(raw, rc, "adding value checks");
  }
  return true;
}

bool SqliteStore::readValues(sqlite3* raw, const fs::path& file, Attempt& a) {
  sqlite3_stmt* rows = nullptr;
  int rc = sqlite3_prepare_v2(raw, "SELECT key, type, value, sum FROM kv", -1, &rows, nullptr);
  if (rc != SQLITE_OK) return a.fail(raw, rc, "reading the saved values");
  Stmt rowsGuard(rows);
  int skipped = 0, damaged = 0;
  std::string firstSkipped, firstDamaged;
  std::string key;
  while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
    switch (readRow(rows, values_, &key)) {
      case Row::kRead:
        break;
      case Row::kUnchecked:
        markDirty(key);  // checked from the next commit on
        break;
      case Row::kUnreadable:
        if (skipped++ == 0) firstSkipped = key;
        break;
      case Row::kDamaged:
        if (damaged++ == 0) firstDamaged = key;
        break;
    }
  }
  if (rc != SQLITE_DONE) return a.fail(raw, rc, "reading the saved values");
  if (damaged > 0) {
    // As a damaged page: the file is kept aside as it is, and what still reads goes into a new one.
    a.salvaged = std::move(values_);
    return a.stop(Attempt::Verdict::kDamaged,
                  "the value of '" + firstDamaged + "'" +
                      (damaged > 1 ? " and " + std::to_string(damaged - 1) + " other(s)" : std::string()) +
                      " does not match its check");
  }
  if (skipped > 0) {
    a.notes.push_back("The save file " + quoted(file) + " has " + std::to_string(skipped) +
                      " unreadable value(s), which read as missing (the first is '" + firstSkipped + "').");
  }
  return true;
}

bool SqliteStore::prepareStatements(sqlite3* raw, Attempt& a) {
  struct Sql {
    Stmt* stmt;
    const char* text;
  };
  const Sql statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      // A row that already holds the value is left alone, so that the trigger never takes its check.
      {&upsert_,
       "INSERT INTO kv(key, type, value, sum) VALUES(?1, ?2, ?3, ?4)"
       " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value, sum = excluded.sum"
       " WHERE kv.type IS NOT excluded.type OR kv.value IS NOT excluded.value OR kv.sum IS NOT excluded.sum"},
      {&erase_, "DELETE FROM kv WHERE key = ?1"},
      {&eraseAll_, "DELETE FROM kv"},
  };
  for (const Sql& s : statements) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(raw, s.text, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) return a.fail(raw, rc, "preparing statements");
    s.stmt->reset(stmt);
  }
  return true;
}

SqliteStore::Attempt SqliteStore::attempt(const fs::path& file) {
  using Verdict = Attempt::Verdict;
  Attempt a;
  const fs::path log = withSuffix(file, "-wal");
  const bool logged = sizeOf(log) > 0;
  const std::optional<std::uint32_t> own = headerIdentity(file);
  // SQLite would delete such a log unread, or take it for the whole database.
  if (logged && sizeOf(file) == 0) {
    a.stop(Verdict::kStrayLog, "there is a write-ahead log but no database");
    return a;
  }

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);  // a handle comes back even when opening fails, and must be closed
  if (rc != SQLITE_OK) {
    a.fail(raw, rc, "opening");
    return a;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutOpenMs);
  // Until we know the file and its log are ours, closing must not checkpoint the log into it: a file we
  // move aside has to stay exactly as we found it.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(raw, "main") == 1) {
    a.stop(Verdict::kFailed, "the file is read-only");
    return a;
  }
  Header header;
  std::uint32_t current = 0;
  if (!readHeader(raw, logged, own, header, a) || !setUp(raw, file, header, current, a)) return a;

  std::unique_ptr<SqliteStore> store(new SqliteStore());
  store->path_ = file;
  store->identity_ = current;
  if (!store->readValues(raw, file, a) || !store->prepareStatements(raw, a)) return a;

  // It is ours: a clean close may fold the log back into the file again. We checkpoint ourselves so that
  // we know when a new log starts; the hook replaces SQLite's automatic checkpoints.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_wal_hook(
      raw,
      [](void* self, sqlite3*, const char*, int frames) {
        static_cast<SqliteStore*>(self)->walFrames_ = frames;
        return SQLITE_OK;
      },
      store.get());
  // db_ must be set before the checkpoint, and statements are finalized before it closes even on early
  // return.
  store->db_ = std::move(db);
  store->checkpoint();
  sqlite3_busy_timeout(raw, kBusyTimeoutCommitMs);
  a.verdict = Verdict::kOpened;
  a.store = std::move(store);
  return a;
}

namespace {

/// The file a save path names, a link followed to its target, in a folder that can hold it and its
/// log; empty, with `error` saying why, when there is none.
fs::path placeFor(const fs::path& given, std::string& error) {
  if (given.empty() || !given.has_filename()) {
    error = "The save file path " + quoted(given) + " does not name a file";
    return {};
  }
  std::error_code ec;
  // A link is followed to the file it names: its log, its lock and anything moved aside belong there.
  fs::path file = given;
  if (fs::is_symlink(fs::symlink_status(given, ec))) {
    const fs::path target = fs::read_symlink(given, ec);
    fs::path real = fs::canonical(given, ec);
    if (ec) {
      error = "Cannot open the save file " + quoted(given) + ": it is a symbolic link to " + quoted(target) +
              ", which does not exist";
      return {};
    }
    file = std::move(real);
  }
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
    error = "Cannot use the save folder " + quoted(folder) + ": it is a file, not a folder";
    return {};
  }
  fs::create_directories(folder, ec);
  if (ec) {
    error = "Cannot create the save folder " + quoted(folder) + ": " + ec.message();
    return {};
  }
  // SQLite needs to create its -wal and -shm files next to the database, so the folder must be writable.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = "Cannot write to the save folder " + quoted(folder) + ": " + std::strerror(errno);
    return {};
  }
  const fs::file_status status = fs::status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    error = "Cannot use the save file " + quoted(file) + ": it is not a regular file";
    return {};
  }
  return file;
}

/// A log that is not the file's own: both stay aside exactly as found, and the file comes back
/// without the log. False, with the error in `result`, when they cannot be moved.
bool setStrayLogAside(const fs::path& file, const std::string& reason, SqliteStore::OpenResult& result) {
  std::error_code ec;
  fs::path movedTo;
  std::string moveError;
  if (!moveAside(file, "other-log", &movedTo, &moveError)) {
    result.error = "The save file " + quoted(file) + " has a write-ahead log that is not its own (" + reason +
                   ") and could not be moved aside: " + moveError;
    return false;
  }
  const bool hadFile = fs::exists(movedTo, ec);
  if (hadFile) fs::copy_file(movedTo, file, ec);
  if (ec) {
    result.error = "The save file " + quoted(file) + " was moved to " + quoted(movedTo) +
                   " with a write-ahead log that is not its own, and copying it back failed: " + ec.message();
    return false;
  }
  const std::string kept = hadFile ? "Both were kept as " + quoted(movedTo) + " and " +
                                         quoted(withSuffix(movedTo, "-wal")) +
                                         ", and the save file opened without the log."
                                   : "The log was kept as " + quoted(withSuffix(movedTo, "-wal")) +
                                         ", and a new save file was started.";
  result.notes.push_back("The save file " + quoted(file) +
                         " had a write-ahead log beside it that belongs to another save (" + reason +
                         "); it was not applied. " + kept);
  return true;
}

/// A damaged file, or one that is not ours, is moved aside untouched for a new one; `recovered`
/// values of it go into the new one.
bool setUnusableAside(const fs::path& file, bool damaged, const std::string& reason, std::size_t recovered,
                      SqliteStore::OpenResult& result) {
  fs::path movedTo;
  std::string moveError;
  if (!moveAside(file, damaged ? "damaged" : "foreign", &movedTo, &moveError)) {
    result.error = "The save file " + quoted(file) + " cannot be used (" + reason +
                   ") and could not be moved aside: " + moveError;
    return false;
  }
  result.notes.push_back(
      "The save file " + quoted(file) + (damaged ? " is damaged: " : " is not ours: ") + reason +
      ". It was moved to " + quoted(movedTo) + " and a new one was started" +
      (recovered == 0 ? std::string(".")
                      : " with the " + std::to_string(recovered) + " values that could be recovered."));
  return true;
}

}  // namespace

SqliteStore::OpenResult SqliteStore::open(const fs::path& given) {
  using Verdict = Attempt::Verdict;
  OpenResult result;
  const fs::path file = placeFor(given, result.error);
  if (file.empty()) return result;
  // Before anything is read or moved, so that two games never both repair or write the same file.
  std::error_code ec;
  std::string lockError;
  FileLock lock(lockSaveFile(file, &lockError));
  FileLock inodeLock;
  if (lockError.empty() && fs::exists(file, ec)) inodeLock = FileLock(lockSaveInode(file, &lockError));
  if (!lockError.empty()) {
    result.error = "Cannot open the save file " + quoted(file) + ": " + lockError;
    return result;
  }

  Attempt a = attempt(file);
  if (a.verdict == Verdict::kStrayLog) {
    a.store.reset();
    if (!setStrayLogAside(file, a.reason, result)) return result;
    a = attempt(file);
  }
  StoredValues salvaged;
  if (a.verdict == Verdict::kDamaged || a.verdict == Verdict::kForeign) {
    a.store.reset();
    salvaged = std::move(a.salvaged);
    if (!setUnusableAside(file, a.verdict == Verdict::kDamaged, a.reason, salvaged.sorted().size(), result))
      return result;
    a = attempt(file);
  }
  if (a.verdict != Verdict::kOpened) {
    result.error = "Cannot open the save file " + quoted(file) + ": " + a.reason + "." + adviceFor(a.reason);
    return result;
  }
  for (StoredEntry& e : salvaged.sorted()) {
    a.store->values_.set(e.key, std::move(e.value));
    a.store->markDirty(e.key);
  }
  // A file made or put back during the open is a new one, and it is locked in its turn.
  if (!inodeLock.sameFile(file)) {
    inodeLock = FileLock(lockSaveInode(file, &lockError));
    if (!lockError.empty()) {
      result.error = "Cannot open the save file " + quoted(file) + ": " + lockError;
      return result;
    }
  }
  a.store->commit();
  a.store->lock_ = std::move(lock);
  a.store->inodeLock_ = std::move(inodeLock);
  result.notes.insert(result.notes.end(), a.notes.begin(), a.notes.end());
  result.store = std::move(a.store);
  return result;
}

SqliteStore::~SqliteStore() {
  // Whoever listens may be going away too; what is still unsaved is theirs to check before.
  listener_ = nullptr;
  // The last chance to save, so it may wait as long as opening does.
  if (db_) sqlite3_busy_timeout(db_.get(), kBusyTimeoutOpenMs);
  commit();
}

int SqliteStore::getInt(std::string_view key) const { return values_.getInt(key); }
float SqliteStore::getFloat(std::string_view key) const { return values_.getFloat(key); }
std::string SqliteStore::getString(std::string_view key) const { return values_.getString(key); }
bool SqliteStore::hasKey(std::string_view key) const { return values_.has(key); }

void SqliteStore::markDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SqliteStore::setInt(std::string_view key, int value) {
  if (values_.set(key, std::int32_t{value})) markDirty(key);
}

void SqliteStore::setFloat(std::string_view key, float value) {
  if (values_.set(key, value)) markDirty(key);
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
  if (values_.setString(key, value)) markDirty(key);
}

void SqliteStore::deleteKey(std::string_view key) {
  if (values_.erase(key)) markDirty(key);
}

void SqliteStore::deleteAll() {
  // With nothing cached, the pending deletes already empty the file.
  if (!values_.clear()) return;
  dirty_.clear();
  deleteAllPending_ = true;
}

std::vector<StoredEntry> SqliteStore::entries() const { return values_.sorted(); }

bool SqliteStore::checkpoint() {
  int frames = -1;
  int done = -1;
  if (sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, &frames, &done) != SQLITE_OK)
    return false;
  walFrames_ = 0;
  stampPending_ = true;
  return true;
}

int SqliteStore::writePending(std::uint32_t stamp, std::string* reason) {
  sqlite3* db = db_.get();
  auto run = [](sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };
  int rc = run(begin_.get());
  // The first commit of a new log marks it with the next generation, before any of its values.
  if (rc == SQLITE_OK && stampPending_) {
    const std::string sql = "PRAGMA user_version=" + std::to_string(stamp);
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK && deleteAllPending_) rc = run(eraseAll_.get());
  for (auto key = dirty_.begin(); rc == SQLITE_OK && key != dirty_.end(); ++key) {
    const StoredValue* value = values_.find(*key);
    if (!value) {
      sqlite3_bind_text64(erase_.get(), 1, key->data(), key->size(), SQLITE_STATIC, SQLITE_UTF8);
      rc = run(erase_.get());
      continue;
    }
    sqlite3_stmt* up = upsert_.get();
    sqlite3_bind_text64(up, 1, key->data(), key->size(), SQLITE_STATIC, SQLITE_UTF8);
    std::int64_t check = 0;
    if (const std::int32_t* i = std::get_if<std::int32_t>(value)) {
      sqlite3_bind_int(up, 2, kTypeInt);
      sqlite3_bind_int64(up, 3, *i);
      check = valueCheck(*key, kTypeInt, *i, {});
    } else if (const float* f = std::get_if<float>(value)) {
      const std::int64_t bits = bitCast<std::uint32_t>(*f);
      sqlite3_bind_int(up, 2, kTypeFloat);
      sqlite3_bind_int64(up, 3, bits);
      check = valueCheck(*key, kTypeFloat, bits, {});
    } else {
      const std::string& s = std::get<std::string>(*value);
      sqlite3_bind_int(up, 2, kTypeString);
      sqlite3_bind_text64(up, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
      check = valueCheck(*key, kTypeString, 0, s);
    }
    sqlite3_bind_int64(up, 4, check);
    rc = run(up);
  }
  if (rc == SQLITE_OK) rc = run(commit_.get());
  if (rc == SQLITE_OK) return rc;
  *reason = reasonFor(db, rc);
  if (!sqlite3_get_autocommit(db)) run(rollback_.get());
  return rc;
}

void SqliteStore::commit() {
  if (!hasUncommittedWrites() || !db_) return;
  std::string reason;
  int rc = writePending(stampPending_ ? nextGeneration(identity_) : identity_, &reason);
  // On a small disk the log itself may be what fills it: folded into the file and emptied, it frees its
  // space, and the same writes go again into a new log.
  if (rc != SQLITE_OK && checkpoint()) rc = writePending(nextGeneration(identity_), &reason);
  if (rc != SQLITE_OK) {
    const bool first = lastError_.empty();
    lastError_ =
        "Your progress cannot be saved to " + quoted(path_) + ": " + reason + "." + adviceFor(reason);
    if (first && listener_) listener_(lastError_);
    return;
  }
  dirty_.clear();
  deleteAllPending_ = false;
  if (stampPending_) identity_ = nextGeneration(identity_);
  stampPending_ = false;
  if (walFrames_ >= kCheckpointFrames) checkpoint();
  if (!lastError_.empty()) {
    lastError_.clear();
    if (listener_) listener_("");
  }
  if (committed_) committed_();
}

}  // namespace bus::engine
