#pragma once
// Floats to text and back, and a float's bits, written the same by every build: std::to_chars and
// std::from_chars where the standard library has them for floats, and where it does not (the
// browser build's), a stand-in on printf and strtof that gives the same text.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace bus {

/// The shortest text that reads back exactly, as std::to_chars(first, last, v).
std::to_chars_result floatToChars(char* first, char* last, float v);
/// `precision` decimals, as std::to_chars(first, last, v, std::chars_format::fixed, precision).
std::to_chars_result floatToChars(char* first, char* last, float v, int precision);
/// As std::from_chars(first, last, v): an optional minus, no leading blanks or plus.
std::from_chars_result floatFromChars(const char* first, const char* last, float& v);

/// The stand-ins themselves, in every build, so that they can be checked against the library.
namespace portable {
std::to_chars_result floatToChars(char* first, char* last, float v);
std::to_chars_result floatToChars(char* first, char* last, float v, int precision);
std::from_chars_result floatFromChars(const char* first, const char* last, float& v);
}  // namespace portable

/// std::bit_cast for builds without it.
template <class To, class From>
To bitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                std::is_trivially_copyable_v<To>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace bus
