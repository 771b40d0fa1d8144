/*
 * Holds the values in one hash map from key to variant and turns single values into readable text.
 * The getters go through find() and then check the type held, while the writers compare against
 * the stored value first and return whether the map changed. That result depends on sameValue()
 * for typed writes, so what counts as equal there decides what counts as a change. The text side
 * is separate: describeValue() passes strings to quoteText(), which walks them one UTF-8 sequence
 * at a time.
 */
#include "engine/store/StoredValues.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/FloatText.h"

namespace bus::engine {

// The index check comes first because std::get<float>(b) would throw if b held another type.
bool sameValue(const StoredValue& a, const StoredValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))
    return bitCast<std::uint32_t>(*fa) == bitCast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

namespace {

// The length of the valid UTF-8 sequence at the start of s, or 0 when it does not start with one.
std::size_t utf8Length(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b = byte(0);
  std::size_t n = 0;
  std::uint32_t code = 0;
  if (b < 0x80) return 1;
  // Lead bytes c0 and c1 could only begin overlong forms, and f5 upwards only code points past
  // U+10FFFF, so both fall through to 0.
  if (b >= 0xc2 && b <= 0xdf) {
    n = 2, code = b & 0x1fu;
  } else if (b >= 0xe0 && b <= 0xef) {
    n = 3, code = b & 0x0fu;
  } else if (b >= 0xf0 && b <= 0xf4) {
    n = 4, code = b & 0x07u;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    // Each continuation byte adds six bits: e2 82 ac goes 0x2, 0x82, 0x20ac.
    code = (code << 6) | (byte(i) & 0x3fu);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not valid.
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  // Indexed by length: e0 9f bf decodes to 0x7ff, below the 0x800 that three bytes must reach, and
  // gives 0.
  if (code < least[n] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return 0;
  return n;
}

std::string quoteText(std::string_view s) {
  std::string out = "\"";
  char hex[8];
  while (!s.empty()) {
    const unsigned char b = static_cast<unsigned char>(s[0]);
    const std::size_t n = utf8Length(s);
    // Only one byte is skipped, so valid text straight after a bad byte is still shown as text.
    if (n == 0) {
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
      s.remove_prefix(1);
      continue;
    }
    // Doubling the backslash keeps a stored backslash apart from the escapes written here.
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b == '\n') {
      out += "\\n";
    } else if (b == '\t') {
      out += "\\t";
    } else if (b == '\r') {
      out += "\\r";
    } else if (b < 0x20 || b == 0x7f) {
      std::snprintf(hex, sizeof hex, "\\u%04x", b);
      out += hex;
    } else {
      out.append(s.substr(0, n));
    }
    s.remove_prefix(n);
  }
  return out + "\"";
}

}  // namespace

std::string describeValue(const StoredValue& value) {
  if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) return "int " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char text[32];
    // Nine significant digits tell any two finite floats apart; 0.1f prints as 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*f));
    return std::string("float ") + text;
  }
  return "string " + quoteText(std::get<std::string>(value));
}

// The pointer stays good while other keys are added, but not once this key is erased or the map
// cleared.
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
  // A different type is a change too: int 1 over float 1.0 replaces the value.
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
  // Hash map order is unspecified, so sorting makes the result repeatable. Keys compare by byte,
  // which puts "Z" before "a".
  std::sort(out.begin(), out.end(), [](const StoredEntry& a, const StoredEntry& b) { return a.key < b.key; });
  return out;
}

}  // namespace bus::engine
