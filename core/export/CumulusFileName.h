#pragma once
// The names Cumulus gives its monthly log files, and the months they hold in words.

#include <cstdint>
#include <string>

namespace orvandel {

// "Mar24log.txt" for March 2024: the month's English abbreviation and the year's last two digits,
// whatever the locale, as Cumulus 1 and MX 3 name them and weewx's Cumulus import looks for them.
std::string CumulusLogFileName(std::int64_t year, int month);

// "March 2024".
std::string MonthText(std::int64_t year, int month);

}  // namespace orvandel
