/*
 * Builds a month's log file name and its readable title from one table of English month names.
 * Both need a month from 1 to 12.
 */
#include "core/readings/CumulusFileName.h"

#include <array>
#include <string_view>

namespace orvandel {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};

}  // namespace

std::string CumulusLogFileName(std::int64_t year, int month) {
  // Adding 100 keeps the digits positive for years below zero: -1 gives 99, while 2005 gives 5,
  // written as 05.
  const auto twoDigits = static_cast<int>(((year % 100) + 100) % 100);
  std::string name(kMonths[static_cast<std::size_t>(month - 1)].substr(0, 3));
  name += static_cast<char>('0' + twoDigits / 10);
  name += static_cast<char>('0' + twoDigits % 10);
  return name + "log.txt";
}

std::string MonthText(std::int64_t year, int month) {
  return std::string(kMonths[static_cast<std::size_t>(month - 1)]) + " " + std::to_string(year);
}

}  // namespace orvandel
