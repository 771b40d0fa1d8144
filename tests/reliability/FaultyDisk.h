#pragma once
// A SQLite file system over the real one that can behave like a full disk: writes fail with "disk full"
// and shared memory cannot grow, as on a disk without a free block. Installed as the default for the
// whole test program when it starts. It can also be a small disk, which holds only so many bytes of the
// database files and their logs.

#include <cstdint>

namespace bus::test {

class FaultyDisk {
 public:
  static void install();
  static void setFull(bool full);
  /// The disk holds this many bytes of the files SQLite writes; 0 lifts the limit.
  static void setSize(std::int64_t bytes);
};

/// The disk is full for as long as this lives.
class FullDisk {
 public:
  FullDisk() { FaultyDisk::setFull(true); }
  ~FullDisk() { FaultyDisk::setFull(false); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
};

}  // namespace bus::test
