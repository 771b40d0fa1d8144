/*
 * Filters, stores and forwards log entries, and searches the ones still kept. Entries that were
 * dropped for capacity or cleared no longer count in contains or count.
 */
#include "platform/Log.h"

#include <algorithm>

namespace bus {

std::string_view levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value outside the enum.
  return "?";
}

void Log::write(LogLevel level, std::string message) {
  if (!enabled(level)) return;
  entries_.push_back({level, std::move(message), frame_});
  // Before the trimming below, which at capacity 0 would remove this very entry.
  if (sink_) sink_(entries_.back());
  while (entries_.size() > capacity_) entries_.pop_front();
}

bool Log::contains(std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

std::size_t Log::count(LogLevel level) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace bus
