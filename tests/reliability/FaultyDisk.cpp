/*
 * Wraps SQLite's default VFS in a second one, which passes calls on to the real VFS and steps in
 * where a full or small disk would show. Each file SQLite opens is a File that carries the real
 * file behind it, and the methods reach that one through inner() and io(). Writes are checked
 * against two process-wide atomics, full and quota; the quota is compared with the summed sizes of
 * the files in openFiles, which openMutex guards. install() has to run before SQLite opens a
 * database that should be affected.
 */
#include "FaultyDisk.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <vector>

namespace bus::test {

namespace {

std::atomic<bool> full{false};
// A disk of this many bytes for the files SQLite writes (0: as large as the real one).
std::atomic<std::int64_t> quota{0};
// True from a refused write until the next write that is let through; lastError() reads it.
std::atomic<bool> refused{false};
std::mutex openMutex;
sqlite3_vfs* real = nullptr;
sqlite3_vfs faulty{};

// base has to stay the first member: SQLite only knows the sqlite3_file pointer, and the casts
// here turn it back into a File.
struct File {
  sqlite3_file base;
  sqlite3_file* real;
};
// Holds only main databases and write-ahead logs, so rollback journals and temporary files do not
// count as used space.
std::vector<File*> openFiles;

sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
const sqlite3_io_methods& io(sqlite3_file* f) { return *inner(f)->pMethods; }

sqlite3_int64 sizeOf(sqlite3_file* f) {
  sqlite3_int64 size = 0;
  // A file whose size cannot be read counts as empty.
  return io(f).xFileSize(inner(f), &size) == SQLITE_OK ? size : 0;
}

// Whether a write to f that ends at `end` still fits on the small disk.
bool fits(sqlite3_file* f, sqlite3_int64 end) {
  const std::int64_t most = quota;
  if (most <= 0) return true;
  std::lock_guard<std::mutex> hold(openMutex);
  sqlite3_int64 used = 0;
  for (File* o : openFiles) used += sizeOf(&o->base);
  // Only growth counts: with a quota of 262144 and 200000 used, a write that takes a file from
  // 100000 to 104096 bytes adds 4096 and fits, while rewriting bytes inside the file adds 0. Once
  // the files together exceed the quota, even such a rewrite is refused.
  return used + std::max<sqlite3_int64>(0, end - sizeOf(f)) <= most;
}

int close(sqlite3_file* f) {
  {
    std::lock_guard<std::mutex> hold(openMutex);
    // Leaves the list before the real file is closed, so that fits() in another thread never asks
    // a closed file for its size.
    std::erase(openFiles, reinterpret_cast<File*>(f));
  }
  return io(f).xClose(inner(f));
}
int read(sqlite3_file* f, void* data, int n, sqlite3_int64 at) { return io(f).xRead(inner(f), data, n, at); }
int write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
  // A refused write does not touch the real file, so there is no partly written data.
  if (full || !fits(f, at + n)) {
    refused = true;
    return SQLITE_FULL;
  }
  refused = false;
  return io(f).xWrite(inner(f), data, n, at);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) { return io(f).xTruncate(inner(f), size); }
int sync(sqlite3_file* f, int flags) { return io(f).xSync(inner(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return io(f).xFileSize(inner(f), size); }
int lock(sqlite3_file* f, int level) { return io(f).xLock(inner(f), level); }
int unlock(sqlite3_file* f, int level) { return io(f).xUnlock(inner(f), level); }
int checkReserved(sqlite3_file* f, int* out) { return io(f).xCheckReservedLock(inner(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return io(f).xFileControl(inner(f), op, arg); }
int sectorSize(sqlite3_file* f) { return io(f).xSectorSize(inner(f)); }
int deviceCharacteristics(sqlite3_file* f) { return io(f).xDeviceCharacteristics(inner(f)); }
int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  // Only full matters here; the quota does not limit shared memory.
  return full ? SQLITE_IOERR_SHMSIZE : io(f).xShmMap(inner(f), page, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) {
  return io(f).xShmLock(inner(f), offset, n, flags);
}
void shmBarrier(sqlite3_file* f) { io(f).xShmBarrier(inner(f)); }
int shmUnmap(sqlite3_file* f, int deleteFlag) { return io(f).xShmUnmap(inner(f), deleteFlag); }
int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return io(f).xFetch(inner(f), at, n, out); }
int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return io(f).xUnfetch(inner(f), at, p); }

// Version 3 tells SQLite that the shared memory methods and the fetch pair are present. The
// entries must keep the order of the struct's fields.
const sqlite3_io_methods methods = {3,
                                    close,
                                    read,
                                    write,
                                    truncate,
                                    sync,
                                    fileSize,
                                    lock,
                                    unlock,
                                    checkReserved,
                                    fileControl,
                                    sectorSize,
                                    deviceCharacteristics,
                                    shmMap,
                                    shmLock,
                                    shmBarrier,
                                    shmUnmap,
                                    fetch,
                                    unfetch};

int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = reinterpret_cast<File*>(f);
  // The real file lives in the same allocation, straight after the File; szOsFile in install()
  // reserves the room.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = real->xOpen(real, name, file->real, flags, outFlags);
  // SQLite calls xClose whenever pMethods is set, even after a failed open, so this follows what
  // the real VFS decided.
  file->base.pMethods = file->real->pMethods ? &methods : nullptr;
  if (file->base.pMethods && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL))) {
    std::lock_guard<std::mutex> hold(openMutex);
    openFiles.push_back(file);
  }
  return rc;
}

int remove(sqlite3_vfs*, const char* name, int syncDir) { return real->xDelete(real, name, syncDir); }
int access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return real->xAccess(real, name, flags, out);
}
int fullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return real->xFullPathname(real, name, n, out);
}
int randomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int sleep(sqlite3_vfs*, int micros) { return real->xSleep(real, micros); }
int currentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }
int lastError(sqlite3_vfs*, int n, char* out) {
  // Gives the system error that goes with SQLITE_FULL, since the real VFS never saw the refused
  // write.
  return full || refused ? ENOSPC : real->xGetLastError(real, n, out);
}

}  // namespace

void FaultyDisk::install() {
  if (real) return;
  // Must come before the registration below, or the lookup would return this wrapper and each call
  // would lead back to itself.
  real = sqlite3_vfs_find(nullptr);
  faulty.iVersion = 2;
  faulty.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  faulty.mxPathname = real->mxPathname;
  faulty.zName = "faulty";
  faulty.xOpen = open;
  faulty.xDelete = remove;
  faulty.xAccess = access;
  faulty.xFullPathname = fullPathname;
  faulty.xRandomness = randomness;
  faulty.xSleep = sleep;
  faulty.xCurrentTime = currentTime;
  faulty.xGetLastError = lastError;
  faulty.xCurrentTimeInt64 = currentTimeInt64;
  // The 1 makes it the default VFS, used by connections that name none.
  sqlite3_vfs_register(&faulty, 1);
}

void FaultyDisk::setFull(bool on) { full = on; }

// Applies from the next write on; bytes already in the files stay, even when they exceed the new
// limit.
void FaultyDisk::setSize(std::int64_t bytes) { quota = bytes; }

// Every connection of the test program goes through it, so that a test can fill the disk at any moment.
const bool kInstalled = (FaultyDisk::install(), true);

}  // namespace bus::test
