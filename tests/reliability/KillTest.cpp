// The game killed at random moments while it writes bursts of values through its own frame loop: every
// commit that returned survives, nothing half-written shows, and the next start opens the file as it
// is, without a stale lock or a log taken for another save's. Each start begins a new log generation,
// so the kills also land on the commits that mark one.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/Runtime.h"
#include "engine/store/SqliteStore.h"
#include "platform/Reflect.h"
#include "support/TempDir.h"

namespace bus::test {
namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;

constexpr int kBurstKeys = 40;

// One frame's writes, all derived from the frame number so that a reader can tell a whole frame.
void writeFrame(KeyValueStore& s, std::int32_t frame) {
  s.setInt("frame", frame);
  for (int k = 0; k < kBurstKeys; ++k) s.setInt("k" + std::to_string(k), frame * 7 + k);
  // A string that grows and shrinks over pages and overflow pages.
  s.setString("log",
              std::string(static_cast<std::size_t>(frame % 97) * 120, static_cast<char>('a' + frame % 26)));
  if (frame % 5 == 0) s.deleteKey("odd");
  if (frame % 5 == 1) s.setFloat("odd", static_cast<float>(frame) * 0.5f);
}

// Whether the store holds exactly what frame `frame` wrote.
testing::AssertionResult holdsFrame(const KeyValueStore& s, std::int32_t frame) {
  for (int k = 0; k < kBurstKeys; ++k) {
    if (s.getInt("k" + std::to_string(k)) != frame * 7 + k) return testing::AssertionFailure() << "k" << k;
  }
  if (s.getString("log") !=
      std::string(static_cast<std::size_t>(frame % 97) * 120, static_cast<char>('a' + frame % 26)))
    return testing::AssertionFailure() << "log";
  const int sinceDelete = frame % 5;
  if (s.hasKey("odd") != (sinceDelete != 0 && frame >= 1))
    return testing::AssertionFailure() << "odd present";
  return testing::AssertionSuccess();
}

// The child: plays frames until it is killed, telling the parent each frame whose commit has returned.
[[noreturn]] void playUntilKilled(const fs::path& file, int reportFd) {
  SqliteStore::OpenResult r = SqliteStore::open(file);
  if (!r.store || !r.notes.empty()) ::_exit(2);
  Registry registry;
  engine::Runtime runtime(registry, std::move(r.store));
  for (std::int32_t frame = runtime.store().getInt("frame") + 1;; ++frame) {
    writeFrame(runtime.store(), frame);
    runtime.step();  // commits at the end of the frame
    if (runtime.store().saveFailing()) ::_exit(3);
    if (::write(reportFd, &frame, sizeof frame) != sizeof frame) ::_exit(4);
  }
}

TEST(Kill, EveryCommittedFrameSurvivesRandomKills) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  std::mt19937 random(1234);
  std::int32_t acknowledged = 0;
  const int runs = 48;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      playUntilKilled(file, fds[1]);
    }
    ::close(fds[1]);
    // Mostly killed at a random moment of a burst after its first frame; now and then while it opens
    // the file, which folds in the log the last run left.
    std::int32_t frame = acknowledged;
    if (run % 4 != 3) {
      ASSERT_EQ(::read(fds[0], &frame, sizeof frame), static_cast<ssize_t>(sizeof frame)) << "the child died";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 25000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    acknowledged = frame;
    while (::read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame)) acknowledged = frame;
    ::close(fds[0]);

    SqliteStore::OpenResult r = SqliteStore::open(file);
    ASSERT_TRUE(r.store) << r.error;
    ASSERT_TRUE(r.notes.empty()) << r.notes.front();
    const std::int32_t stored = r.store->getInt("frame");
    // The frame being committed when the kill came may have landed too.
    ASSERT_GE(stored, acknowledged);
    ASSERT_LE(stored, acknowledged + 1);
    ASSERT_TRUE(holdsFrame(*r.store, stored)) << "frame " << stored;
    acknowledged = stored;  // read back, so the next run starts from it
  }
  EXPECT_GT(acknowledged, runs / 2);
}

}  // namespace
}  // namespace bus::test
