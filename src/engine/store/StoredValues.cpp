#include "engine/store/StoredValues.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace bus::engine {

bool sameValue(const StoredValue& a, const StoredValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

const StoredValue* StoredValues::find(std::string_view key) const {
  auto it = map_.find(key);
  return it == map_.end() ? nullptr : &it->second;
}

int StoredValues::getInt(std::string_view key) const {
  const StoredValue* v = find(key);
  const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr;
  return i ? *i : 0;
}

float StoredValues::getFloat(std::string_view key) const {
  const StoredValue* v = find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : 0.0f;
}

std::string StoredValues::getString(std::string_view key) const {
  const StoredValue* v = find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string();
}

bool StoredValues::set(std::string_view key, StoredValue value) {
  auto it = map_.find(key);
  if (it == map_.end()) {
    map_.emplace(std::string(key), std::move(value));
    return true;
  }
  if (sameValue(it->second, value)) return false;
  it->second = std::move(value);
  return true;
}

bool StoredValues::setString(std::string_view key, std::string_view value) {
  auto it = map_.find(key);
  if (it == map_.end()) {
    map_.emplace(std::string(key), std::string(value));
    return true;
  }
  if (std::string* s = std::get_if<std::string>(&it->second)) {
    if (*s == value) return false;
    s->assign(value);
    return true;
  }
  it->second = std::string(value);
  return true;
}

bool StoredValues::erase(std::string_view key) {
  auto it = map_.find(key);
  if (it == map_.end()) return false;
  map_.erase(it);
  return true;
}

bool StoredValues::clear() {
  if (map_.empty()) return false;
  map_.clear();
  return true;
}

std::vector<StoredEntry> StoredValues::sorted() const {
  std::vector<StoredEntry> out;
  out.reserve(map_.size());
  for (const auto& [key, value] : map_) out.push_back({key, value});
  std::sort(out.begin(), out.end(), [](const StoredEntry& a, const StoredEntry& b) { return a.key < b.key; });
  return out;
}

}  // namespace bus::engine
