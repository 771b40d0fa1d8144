#include "engine/store/MemoryStore.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace bus::engine {

namespace {

// Floats compare by bits so that -0 versus 0 counts as a change and a NaN as equal to itself.
bool sameValue(const StoredValue& a, const StoredValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

int MemoryStore::getInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const std::int32_t* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : 0;
}

float MemoryStore::getFloat(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : 0.0f;
}

std::string MemoryStore::getString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string();
}

bool MemoryStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryStore::put(std::string_view key, StoredValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (sameValue(it->second, value)) {
    return;
  } else {
    it->second = std::move(value);
  }
  pending_ = true;
}

void MemoryStore::setInt(std::string_view key, int value) { put(key, std::int32_t{value}); }

void MemoryStore::setFloat(std::string_view key, float value) { put(key, value); }

void MemoryStore::setString(std::string_view key, std::string_view value) { put(key, std::string(value)); }

void MemoryStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  pending_ = true;
}

void MemoryStore::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  pending_ = true;
}

std::vector<StoredEntry> MemoryStore::entries() const {
  std::vector<StoredEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back({key, value});
  std::sort(out.begin(), out.end(), [](const StoredEntry& a, const StoredEntry& b) { return a.key < b.key; });
  return out;
}

void MemoryStore::commit() {
  if (!pending_) return;
  committed_ = values_;
  pending_ = false;
  ++commitCount_;
}

void MemoryStore::discardUncommitted() {
  values_ = committed_;
  pending_ = false;
}

}  // namespace bus::engine
