#include "engine/store/SqliteStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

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

bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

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
  fs::rename(file, target, ec);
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

struct SqliteStore::Attempt {
  enum class Verdict { kOpened, kDamaged, kForeign, kFailed };
  Verdict verdict = Verdict::kFailed;
  std::string reason;
  std::unique_ptr<SqliteStore> store;
  std::vector<std::string> notes;
};

SqliteStore::Attempt SqliteStore::attempt(const fs::path& file) {
  using Verdict = Attempt::Verdict;
  Attempt a;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);  // a handle comes back even when opening fails, and must be closed
  auto fail = [&](int code, const std::string& what) {
    a.verdict = isDamage(code) ? Verdict::kDamaged : Verdict::kFailed;
    a.reason = std::string(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)) + " (" + what + ")";
    return std::move(a);
  };
  if (rc != SQLITE_OK) return fail(rc, "opening");
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutOpenMs);
  // Until we know the file is ours, closing must not checkpoint a leftover WAL into it: a file we move
  // aside has to stay exactly as we found it.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(raw, "main") == 1) {
    a.reason = "the file is read-only";
    return a;
  }

  std::int64_t appId = 0;
  std::int64_t tables = 0;
  std::int64_t version = 0;
  std::string check;
  if ((rc = queryFirst(raw, "PRAGMA application_id", &appId, nullptr)) != SQLITE_OK) {
    return fail(rc, "reading the header");
  }
  if ((rc = queryFirst(raw, "SELECT count(*) FROM sqlite_master", &tables, nullptr)) != SQLITE_OK) {
    return fail(rc, "reading the schema");
  }
  if (appId != kApplicationId && tables > 0) {
    a.verdict = Verdict::kForeign;
    a.reason = "it has tables and application id " + std::to_string(appId) + " instead of ours, " +
               std::to_string(kApplicationId);
    return a;
  }
  if ((rc = queryFirst(raw, "PRAGMA quick_check", nullptr, &check)) != SQLITE_OK) {
    return fail(rc, "checking the file");
  }
  if (check != "ok") {
    a.verdict = Verdict::kDamaged;
    a.reason = "the integrity check says " + check;
    return a;
  }
  if ((rc = queryFirst(raw, "PRAGMA user_version", &version, nullptr)) != SQLITE_OK) {
    return fail(rc, "reading the layout version");
  }
  if (appId == kApplicationId && version > kSchemaVersion) {
    a.reason = "it was written by a newer version of the game (layout " + std::to_string(version) + ")";
    return a;
  }

  std::string mode;
  if ((rc = queryFirst(raw, "PRAGMA journal_mode=WAL", nullptr, &mode)) != SQLITE_OK) {
    return fail(rc, "switching to write-ahead logging");
  }
  if (mode != "wal") {
    a.notes.push_back("The save file " + quoted(file) +
                      " cannot use write-ahead logging here (journal mode " + mode +
                      "); saving is slower but just as safe.");
  }
  if ((rc = sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return fail(rc, "setting synchronous mode");
  }
  if (appId != kApplicationId || version != kSchemaVersion || tables == 0) {
    const std::string setup = "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) +
                              "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                              "; CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL,"
                              " type INTEGER NOT NULL, value) WITHOUT ROWID; COMMIT;";
    if ((rc = sqlite3_exec(raw, setup.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      return fail(rc, "setting up the file");
    }
  }

  std::unique_ptr<SqliteStore> store(new SqliteStore());
  store->path_ = file;

  sqlite3_stmt* rows = nullptr;
  if ((rc = sqlite3_prepare_v2(raw, "SELECT key, type, value FROM kv", -1, &rows, nullptr)) != SQLITE_OK) {
    return fail(rc, "reading the saved values");
  }
  Stmt rowsGuard(rows);
  int skipped = 0;
  std::string firstSkipped;
  while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
    const unsigned char* keyText = sqlite3_column_text(rows, 0);
    std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "", sqlite3_column_bytes(rows, 0));
    const int type = sqlite3_column_int(rows, 1);
    const int storage = sqlite3_column_type(rows, 2);
    const std::int64_t number = sqlite3_column_int64(rows, 2);
    if (type == kTypeInt && storage == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max()) {
      store->values_.set(key, static_cast<std::int32_t>(number));
    } else if (type == kTypeFloat && storage == SQLITE_INTEGER && number >= 0 &&
               number <= std::numeric_limits<std::uint32_t>::max()) {
      store->values_.set(key, std::bit_cast<float>(static_cast<std::uint32_t>(number)));
    } else if (type == kTypeString && storage == SQLITE_TEXT) {
      const unsigned char* text = sqlite3_column_text(rows, 2);
      store->values_.setString(key,
                               std::string_view(reinterpret_cast<const char*>(text),
                                                static_cast<std::size_t>(sqlite3_column_bytes(rows, 2))));
    } else {
      if (skipped++ == 0) firstSkipped = key;
    }
  }
  if (rc != SQLITE_DONE) return fail(rc, "reading the saved values");
  if (skipped > 0) {
    a.notes.push_back("The save file " + quoted(file) + " has " + std::to_string(skipped) +
                      " unreadable value(s), which read as missing (the first is '" + firstSkipped + "').");
  }

  struct Sql {
    Stmt* stmt;
    const char* text;
  };
  const Sql statements[] = {
      {&store->begin_, "BEGIN IMMEDIATE"},
      {&store->commit_, "COMMIT"},
      {&store->rollback_, "ROLLBACK"},
      {&store->upsert_,
       "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3)"
       " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&store->erase_, "DELETE FROM kv WHERE key = ?1"},
      {&store->eraseAll_, "DELETE FROM kv"},
  };
  for (const Sql& s : statements) {
    sqlite3_stmt* stmt = nullptr;
    if ((rc = sqlite3_prepare_v3(raw, s.text, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)) != SQLITE_OK) {
      return fail(rc, "preparing statements");
    }
    s.stmt->reset(stmt);
  }

  // It is ours: a clean close may fold the WAL back into the file again.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(raw, kBusyTimeoutCommitMs);
  // db_ must be set last: the statements above are finalized before it closes even on early return.
  store->db_ = std::move(db);
  a.verdict = Verdict::kOpened;
  a.store = std::move(store);
  return a;
}

SqliteStore::OpenResult SqliteStore::open(const fs::path& file) {
  using Verdict = Attempt::Verdict;
  OpenResult result;
  if (file.empty() || !file.has_filename()) {
    result.error = "The save file path " + quoted(file) + " does not name a file";
    return result;
  }
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code ec;
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
    result.error = "Cannot use the save folder " + quoted(folder) + ": it is a file, not a folder";
    return result;
  }
  fs::create_directories(folder, ec);
  if (ec) {
    result.error = "Cannot create the save folder " + quoted(folder) + ": " + ec.message();
    return result;
  }
  // SQLite needs to create its -wal and -shm files next to the database, so the folder must be writable.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    result.error = "Cannot write to the save folder " + quoted(folder) + ": " + std::strerror(errno);
    return result;
  }
  const fs::file_status status = fs::status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    result.error = "Cannot use the save file " + quoted(file) + ": it is not a regular file";
    return result;
  }

  Attempt a = attempt(file);
  if (a.verdict == Verdict::kDamaged || a.verdict == Verdict::kForeign) {
    const bool damaged = a.verdict == Verdict::kDamaged;
    a.store.reset();
    fs::path movedTo;
    std::string moveError;
    if (!moveAside(file, damaged ? "damaged" : "foreign", &movedTo, &moveError)) {
      result.error = "The save file " + quoted(file) + " cannot be used (" + a.reason +
                     ") and could not be moved aside: " + moveError;
      return result;
    }
    result.notes.push_back("The save file " + quoted(file) + (damaged ? " is damaged: " : " is not ours: ") +
                           a.reason + ". It was moved to " + quoted(movedTo) + " and a new one was started.");
    a = attempt(file);
  }
  if (a.verdict != Verdict::kOpened) {
    result.error = "Cannot open the save file " + quoted(file) + ": " + a.reason;
    return result;
  }
  result.notes.insert(result.notes.end(), a.notes.begin(), a.notes.end());
  result.store = std::move(a.store);
  return result;
}

SqliteStore::~SqliteStore() {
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

void SqliteStore::commit() {
  if (!hasUncommittedWrites()) return;
  sqlite3* db = db_.get();
  auto run = [](sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };

  int rc = run(begin_.get());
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
    if (const std::int32_t* i = std::get_if<std::int32_t>(value)) {
      sqlite3_bind_int(up, 2, kTypeInt);
      sqlite3_bind_int64(up, 3, *i);
    } else if (const float* f = std::get_if<float>(value)) {
      sqlite3_bind_int(up, 2, kTypeFloat);
      sqlite3_bind_int64(up, 3, std::bit_cast<std::uint32_t>(*f));
    } else {
      const std::string& s = std::get<std::string>(*value);
      sqlite3_bind_int(up, 2, kTypeString);
      sqlite3_bind_text64(up, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    rc = run(up);
  }
  if (rc == SQLITE_OK) rc = run(commit_.get());
  if (rc != SQLITE_OK) {
    lastError_ = "Saving to " + quoted(path_) + " failed: " + sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) run(rollback_.get());
    return;
  }
  dirty_.clear();
  deleteAllPending_ = false;
  lastError_.clear();
}

}  // namespace bus::engine
