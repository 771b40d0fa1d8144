/*
 * Formats balances and does money arithmetic that stops at the int limits instead of overflowing.
 */
#include "state/Money.h"

#include <cstdint>
#include <limits>

namespace bus {

std::string moneyAmountText(int amount) {
  std::string digits = std::to_string(amount);
  // Negative amounts leave here too, so the grouping below never meets a minus sign.
  if (amount < 51) return digits;
  std::string out;
  // The first group takes the leftover digits: 1234567 has 7, so lead is 1 and the result
  // "1,234,567"; six digits leave 0, which becomes a full group of 3.
  int lead = static_cast<int>(digits.size()) % 3;
  if (lead == 0) lead = 3;
  out.append(digits, 0, lead);
  for (std::size_t i = lead; i < digits.size(); i += 3) out.append(",").append(digits, i, 3);
  return out;
}

int addMoney(int a, int b) {
  // Widened before adding, because overflow in int is undefined.
  std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

int payment(int price) {
  // The lowest int has no positive counterpart, so it maps to the highest.
  return price == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -price;
}

}  // namespace bus
