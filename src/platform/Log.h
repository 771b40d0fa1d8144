#pragma once
// The debug log: what the game and the engine report, with a level. It keeps the latest entries for
// tests and hands each one to a sink (the console, in the busgame program).

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace bus {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view levelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
  int frame;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  void write(LogLevel level, std::string message);
  void debug(std::string message) { write(LogLevel::Debug, std::move(message)); }
  void info(std::string message) { write(LogLevel::Info, std::move(message)); }
  void warning(std::string message) { write(LogLevel::Warning, std::move(message)); }
  void error(std::string message) { write(LogLevel::Error, std::move(message)); }

  const std::deque<LogEntry>& entries() const { return entries_; }
  /// Whether any kept entry contains `text`.
  bool contains(std::string_view text) const;
  std::size_t count(LogLevel level) const;
  void clear() { entries_.clear(); }

  /// Entries below `level` are neither kept nor handed to the sink; Debug, the default, takes all.
  void setLevel(LogLevel level) { level_ = level; }
  LogLevel level() const { return level_; }
  /// Whether an entry of `level` is taken: a caller that logs every frame skips building a message
  /// nobody reads.
  bool enabled(LogLevel level) const { return level >= level_; }

  void setSink(Sink sink) { sink_ = std::move(sink); }
  void setFrame(int frame) { frame_ = frame; }
  /// Older entries are dropped past this many; the game logs several lines every frame.
  void setCapacity(std::size_t n) { capacity_ = n; }

 private:
  std::deque<LogEntry> entries_;
  Sink sink_;
  std::size_t capacity_ = 20000;
  LogLevel level_ = LogLevel::Debug;
  int frame_ = 0;
};

}  // namespace bus
