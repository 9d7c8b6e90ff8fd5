#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/time/TimeZoneBias.h"
#include "core/time/UnixTime.h"

namespace orvandel {
namespace {

#ifdef _WIN32
// Windows reads the zone once, when a program starts. Under Wine it follows the TZ the program
// was started with, so the build runs this test once per zone (zone.* in ctest), naming the bias
// expected in ORVANDEL_EXPECTED_BIAS.
TEST(SystemStandardBias, IsTheStandardOffsetOfTheZoneTheProgramStartedIn) {
  const char* expected = std::getenv("ORVANDEL_EXPECTED_BIAS");
  if (expected == nullptr) GTEST_SKIP() << "no expected bias given (ORVANDEL_EXPECTED_BIAS)";
  EXPECT_EQ(SystemStandardBiasMinutes(), std::stoi(expected));
}
#else
// Sets TZ for one test and puts the old value back.
class ScopedTZ {
 public:
  explicit ScopedTZ(const char* tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", tz, 1);
  }
  ~ScopedTZ() {
    if (saved_)
      ::setenv("TZ", saved_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> saved_;
};

// The zone's own standard time, as the stations' platform has it, whatever the database calls
// daylight saving: Irish winter time is stored there as a negative one.
TEST(SystemStandardBias, IsTheZonesStandardOffset) {
  const char* const zoneFolder = std::getenv("TZDIR") ? std::getenv("TZDIR") : "/usr/share/zoneinfo";
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(zoneFolder) / "Europe/Dublin"))
      << "the time-zone database is missing from " << zoneFolder << " (the tzdata package)";
  const struct {
    const char* tz;
    int bias;
  } cases[] = {
      {"UTC0", 0},
      {"CET-1", -60},
      {"CET-1CEST,M3.5.0,M10.5.0/3", -60},
      {"EST5EDT,M3.2.0,M11.1.0", 300},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", -600},
      {"NZST-12NZDT,M9.5.0,M4.1.0/3", -720},
      {"IST-5:30", -330},
      {"Europe/Dublin", 0},
      {"Europe/London", 0},
      {"Europe/Berlin", -60},
      {"America/New_York", 300},
      {"Australia/Sydney", -600},
      {"Australia/Adelaide", -570},
      {"Asia/Kolkata", -330},
      {"Pacific/Chatham", -765},
      {"UTC", 0},
  };
  for (const auto& c : cases) {
    const ScopedTZ tz(c.tz);
    EXPECT_EQ(SystemStandardBiasMinutes(), c.bias) << c.tz;
  }
}

// The zone as TZ names it, whether the system knows it (a zone of the database or a POSIX rule),
// and the abbreviation of its standard time: Irish winter time is GMT, whatever the database
// calls standard.
TEST(SystemStandardZone, IsNamedAsGivenAndKnownOnlyWhereTheSystemHasIt) {
  const struct {
    const char* tz;
    bool known;
    const char* abbreviation;
  } cases[] = {
      {"Europe/Dublin", true, "GMT"},
      {"Europe/Berlin", true, "CET"},
      {":Europe/Berlin", true, "CET"},
      {"CET-1", true, "CET"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", true, "CET"},
      {"<+0530>-5:30", true, "+0530"},
      {"UTC", true, "UTC"},
      {"", true, "UTC"},
      {"Foo/Bar", false, nullptr},
      {"Foo", false, nullptr},
      {"Europe/Atlantis", false, nullptr},
      {"CE-1", false, nullptr},
  };
  for (const auto& c : cases) {
    const ScopedTZ tz(c.tz);
    const StandardZone zone = SystemStandardZone();
    EXPECT_EQ(zone.name, c.tz);
    EXPECT_TRUE(zone.fromEnvironment);
    EXPECT_EQ(zone.known, c.known) << c.tz;
    if (c.abbreviation) {
      EXPECT_EQ(zone.abbreviation, c.abbreviation) << c.tz;
    }
  }
}

#endif

TEST(LocalEpoch, IsTwoDaysLessTheBias) {
  EXPECT_EQ(LocalEpochForBias(0), 2.0);
  EXPECT_EQ(LocalEpochForBias(-60), 2.0 + 1.0 / 24);
  EXPECT_EQ(LocalEpochForBias(720), 1.5);
}

}  // namespace
}  // namespace orvandel
