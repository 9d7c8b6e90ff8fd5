/*
 * Makes a month's log file name and its readable label from its English names.
 */
#include "core/export/CumulusFileName.h"

#include "core/words/DateText.h"

namespace orvandel {
std::string CumulusLogFileName(std::int64_t year, int month) {
  // Adding 100 keeps negative years in 0..99: 2005 gives 05, -1 gives 99.
  const auto twoDigits = static_cast<int>(((year % 100) + 100) % 100);
  std::string name(ShortMonthName(month));
  name += static_cast<char>('0' + twoDigits / 10);
  name += static_cast<char>('0' + twoDigits % 10);
  return name + "log.txt";
}

std::string MonthText(std::int64_t year, int month) {
  return std::string(MonthName(month)) + " " + std::to_string(year);
}

}  // namespace orvandel
