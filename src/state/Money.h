#pragma once
// Amounts of money: the balance as the screens show it, and sums held within the 32-bit range.

#include <string>

namespace bus {

/// The balance text without "Rp. ": plain below 51, otherwise digits grouped by three with commas.
std::string moneyAmountText(int amount);
/// a + b, held within the 32-bit range.
int addMoney(int a, int b);
/// −price, held within the 32-bit range: what SetMoney takes to pay `price`.
int payment(int price);

}  // namespace bus
