// The one platform-specific piece of the time conversion, on POSIX systems: the standard bias.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>

#include "core/time/TimeZoneBias.h"

namespace orvandel {
namespace {

// The local time at 12:00 UTC on a day of this year.
std::tm LocalNoon(int year, int month, int day) {
  std::tm noon{};
  noon.tm_year = year - 1900;
  noon.tm_mon = month - 1;
  noon.tm_mday = day;
  noon.tm_hour = 12;
  const std::time_t at = ::timegm(&noon);
  std::tm local{};
  ::localtime_r(&at, &local);
  return local;
}

// The local times of New Year's day and midsummer's this year; standard time is in force on one.
std::array<std::tm, 2> LocalNoonsOfThisYear() {
  tzset();
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  ::gmtime_r(&now, &today);
  const int year = today.tm_year + 1900;
  return {LocalNoon(year, 1, 1), LocalNoon(year, 7, 1)};
}

// Standard time is the zone's winter time, the smaller of its offsets in January and July
// (either hemisphere). glibc's `timezone` is not: the time-zone database keeps Irish winter
// time as a negative daylight saving, so Europe/Dublin would get -60 there instead of 0.
const std::tm& StandardNoon(const std::array<std::tm, 2>& noons) {
  return noons[0].tm_gmtoff <= noons[1].tm_gmtoff ? noons[0] : noons[1];
}

// What glibc reads TZ as: a file of the time-zone database, or else a POSIX rule (a name of three
// letters or more, or in <>, then an offset). Anything else it takes for UTC without a word.
bool ZoneIsKnown(const std::string& tz) {
  std::string name = tz.starts_with(':') ? tz.substr(1) : tz;
  if (name.empty()) return true;  // UTC, as POSIX says
  namespace fs = std::filesystem;
  const char* folder = std::getenv("TZDIR");
  const fs::path file = name.starts_with('/') ? fs::path(name) : fs::path(folder && *folder ? folder : "/usr/share/zoneinfo") / name;
  std::error_code error;
  if (fs::is_regular_file(file, error)) return true;
  static const std::regex kRule(R"(^([A-Za-z]{3,}|<[A-Za-z0-9+-]{3,}>)[+-]?[0-9]{1,2}(:[0-9]{1,2}){0,2}.*)");
  return std::regex_match(name, kRule);
}

// The system's own zone: where /etc/localtime leads in the database, or what /etc/timezone says.
std::string SystemZoneName() {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", error);
  const std::string text = error ? std::string() : target.string();
  if (const std::size_t at = text.find("zoneinfo/"); at != std::string::npos) return text.substr(at + 9);
  std::ifstream timezone("/etc/timezone");
  std::string name;
  std::getline(timezone, name);
  return name;
}

}  // namespace

StandardZone SystemStandardZone() {
  StandardZone zone;
  if (const char* tz = std::getenv("TZ")) {
    zone.name = tz;
    zone.fromEnvironment = true;
    zone.known = ZoneIsKnown(zone.name);
  } else {
    zone.name = SystemZoneName();
  }
  const std::array<std::tm, 2> noons = LocalNoonsOfThisYear();
  const char* abbreviation = StandardNoon(noons).tm_zone;
  zone.abbreviation = abbreviation ? abbreviation : "";
  return zone;
}

int SystemStandardBiasMinutes() {
  // TZ may name a zone of the database or hold a POSIX rule such as "CET-1CEST,M3.5.0,M10.5.0/3".
  return static_cast<int>(-StandardNoon(LocalNoonsOfThisYear()).tm_gmtoff / 60);
}

}  // namespace orvandel
