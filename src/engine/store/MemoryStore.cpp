/*
 * Works on a live copy of the values; each write reports whether it altered anything, and commit
 * and discard copy the whole set to or from the last committed one.
 */
#include "engine/store/MemoryStore.h"

#include <cstdint>

namespace bus::engine {

int MemoryStore::getInt(std::string_view key) const { return values_.getInt(key); }
float MemoryStore::getFloat(std::string_view key) const { return values_.getFloat(key); }
std::string MemoryStore::getString(std::string_view key) const { return values_.getString(key); }
bool MemoryStore::hasKey(std::string_view key) const { return values_.has(key); }

// The flag only accumulates: a committed 1 set to 2 and back to 1 still leaves a commit pending.
void MemoryStore::setInt(std::string_view key, int value) { changed(values_.set(key, std::int32_t{value})); }
void MemoryStore::setFloat(std::string_view key, float value) { changed(values_.set(key, value)); }
void MemoryStore::setString(std::string_view key, std::string_view value) {
  changed(values_.setString(key, value));
}
void MemoryStore::deleteKey(std::string_view key) { changed(values_.erase(key)); }
void MemoryStore::deleteAll() { changed(values_.clear()); }

std::vector<StoredEntry> MemoryStore::entries() const { return values_.sorted(); }

void MemoryStore::commit() {
  // Keeps a commit with nothing to save out of the count.
  if (!pending_) return;
  committed_ = values_;
  pending_ = false;
  ++commitCount_;
}

void MemoryStore::discardUncommitted() {
  // Before any commit, this returns to the store as constructed.
  values_ = committed_;
  pending_ = false;
}

}  // namespace bus::engine
