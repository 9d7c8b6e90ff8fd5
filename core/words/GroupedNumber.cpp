/*
 * Groups a number's decimal digits in threes from the right with commas, keeping a minus sign out
 * of the grouping.
 */
#include "core/words/GroupedNumber.h"

namespace orvandel {

std::string GroupedNumber(std::int64_t number) {
  const std::string digits = std::to_string(number);
  const std::size_t sign = number < 0 ? 1 : 0;
  std::string grouped = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    // For "-1234567" a comma goes in at i = 2 (6 digits left) and i = 5 (3 left), giving
    // "-1,234,567"; without i > sign, "-123" would become "-,123".
    if (i > sign && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace orvandel
