/*
 * Converts floats to text and back under the to_chars and from_chars contract: the result holds
 * the end pointer and an error code, and no terminating zero is written. The library's own
 * functions serve where its feature macro announces them, otherwise the portable ones built on
 * snprintf and strtof. The portable writer first searches for the shortest digits, then picks a
 * notation; the portable reader marks out the valid text itself before strtof sees it.
 */
#include "platform/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace bus {

#if defined(__cpp_lib_to_chars)
std::to_chars_result floatToChars(char* first, char* last, float v) { return std::to_chars(first, last, v); }
std::to_chars_result floatToChars(char* first, char* last, float v, int precision) {
  return std::to_chars(first, last, v, std::chars_format::fixed, precision);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& v) {
  return std::from_chars(first, last, v);
}
#else
std::to_chars_result floatToChars(char* first, char* last, float v) {
  return portable::floatToChars(first, last, v);
}
std::to_chars_result floatToChars(char* first, char* last, float v, int precision) {
  return portable::floatToChars(first, last, v, precision);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& v) {
  return portable::floatFromChars(first, last, v);
}
#endif

namespace portable {

namespace {

// Writes the whole text or nothing: when it does not fit, the buffer stays untouched and the
// result points to last.
std::to_chars_result put(char* first, char* last, const std::string& text) {
  if (text.size() > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

bool readsBack(const char* text, float v) { return std::strtof(text, nullptr) == v; }

// word must be in lower case: setting bit 0x20 folds the input's ASCII letters to match it. The
// check against last keeps it inside input that has no terminator.
bool startsWith(const char* p, const char* last, const char* word) {
  for (; *word; ++p, ++word)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

}  // namespace

std::to_chars_result floatToChars(char* first, char* last, float v) {
  // The sign is taken from the sign bit, so negative zero becomes "-0"; the digit search below
  // works on the absolute value.
  std::string sign = std::signbit(v) ? "-" : "";
  if (std::isnan(v)) return put(first, last, sign + "nan");
  if (std::isinf(v)) return put(first, last, sign + "inf");
  if (v == 0) return put(first, last, sign + "0");
  // The fewest significant digits that read back: the correctly rounded ones, or where a power of
  // two leaves less room below than above, the next ones up.
  std::string digits;
  int exponent = 0;
  char buf[48];
  // Nine significant digits are enough to tell any two floats apart, so the search ends with
  // digits filled.
  for (int n = 1; n <= 9 && digits.empty(); ++n) {
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, std::fabs(static_cast<double>(v)));
    std::string mantissa(buf, std::strchr(buf, 'e'));
    int e = std::atoi(std::strchr(buf, 'e') + 1);
    if (mantissa.size() > 1) mantissa.erase(1, 1);  // the point
    if (readsBack(buf, std::fabs(v))) {
      digits = mantissa;
      exponent = e;
      break;
    }
    // Builds the next decimal up by adding one to the last digit and carrying through nines: 1299
    // becomes 1300, while 99 becomes 10 with the exponent raised by one.
    std::string up = mantissa;
    int i = static_cast<int>(up.size()) - 1;
    for (; i >= 0 && up[i] == '9'; --i) up[i] = '0';
    int upExponent = e;
    if (i < 0) {
      up = "1" + up.substr(0, up.size() - 1);
      ++upExponent;
    } else {
      ++up[i];
    }
    std::snprintf(buf, sizeof buf, "%c.%se%d", up[0], up.substr(1).c_str(), upExponent);
    if (readsBack(buf, std::fabs(v))) {
      digits = up;
      exponent = upExponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  // Places the point by the exponent: digits 125 with exponent 1 give "12.5", and digit 5 with
  // exponent -2 gives "0.05".
  std::string fixed;
  if (exponent >= n - 1) {
    // A whole number is written out exactly, not as its shortest digits padded with zeros.
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(static_cast<double>(v)));
    fixed = buf;
  } else if (exponent >= 0)
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  else
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  std::snprintf(buf, sizeof buf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  std::string scientific = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + buf;
  // The shorter notation wins and a tie goes to fixed: 0.001 stays "0.001", as "1e-03" is equally
  // long, but 100000 becomes "1e+05".
  return put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

std::to_chars_result floatToChars(char* first, char* last, float v, int precision) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%.*f", precision, static_cast<double>(v));
  // snprintf returns the length it needed even when the text was cut, so the second pass can size
  // its string exactly. The extra character is for the terminator, which pop_back removes. A float
  // has at most 39 digits before the point, so only a large precision gets here.
  if (n < 0 || n >= static_cast<int>(sizeof buf)) {
    std::string big(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%.*f", precision, static_cast<double>(v));
    big.pop_back();
    return put(first, last, big);
  }
  return put(first, last, std::string(buf, static_cast<std::size_t>(n)));
}

// Accepts an optional minus, then inf, infinity, nan or a decimal number; leading spaces and a
// plus sign are refused. v is written only on success.
std::from_chars_result floatFromChars(const char* first, const char* last, float& v) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* body = p;
  if (startsWith(p, last, "inf")) {
    p += 3;
    if (startsWith(p, last, "inity")) p += 5;
  } else if (startsWith(p, last, "nan")) {
    p += 3;
    // The bracketed part after nan counts only when it is closed; otherwise reading ends right
    // after "nan".
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
  } else {
    int digitCount = 0;
    while (p != last && *p >= '0' && *p <= '9') ++p, ++digitCount;
    if (p != last && *p == '.') {
      ++p;
      while (p != last && *p >= '0' && *p <= '9') ++p, ++digitCount;
    }
    if (digitCount == 0) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
      // Looks ahead with q, so that an exponent without digits is left unread: "2e+" gives 2 and
      // the result points at the "e".
      const char* q = p + 1;
      if (q != last && (*q == '+' || *q == '-')) ++q;
      if (q != last && *q >= '0' && *q <= '9') {
        while (q != last && *q >= '0' && *q <= '9') ++q;
        p = q;
      }
    }
  }
  if (p == body) return {first, std::errc::invalid_argument};
  // The copy gives strtof a terminator and confines it to the accepted text. On the raw input
  // "0x10" it would read a hexadecimal 16, where this reader takes just the "0".
  const std::string text(first, p);
  errno = 0;
  const float parsed = std::strtof(text.c_str(), nullptr);
  // ERANGE may also be set for tiny subnormal results, which are still valid; only overflow to
  // infinity or underflow to zero is reported, with p past the number and v unchanged.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {p, std::errc::result_out_of_range};
  v = parsed;
  return {p, std::errc()};
}

}  // namespace portable

}  // namespace bus
