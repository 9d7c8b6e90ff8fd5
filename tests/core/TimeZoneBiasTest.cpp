#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "UnixTime.h"

namespace orvandel {
namespace {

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

TEST(SystemStandardBias, IsTheStandardOffsetOfTZWithoutDaylightSaving) {
  const struct {
    const char* tz;
    int bias;
  } cases[] = {
      {"UTC0", 0},
      {"CET-1", -60},
      {"CET-1CEST,M3.5.0,M10.5.0/3", -60},
      {"EST5EDT,M3.2.0,M11.1.0", 300},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", -600},
      {"IST-5:30", -330},
  };
  for (const auto& c : cases) {
    const ScopedTZ tz(c.tz);
    EXPECT_EQ(SystemStandardBiasMinutes(), c.bias) << c.tz;
  }
}

TEST(LocalEpoch, IsTwoDaysLessTheBias) {
  EXPECT_EQ(LocalEpochForBias(0), 2.0);
  EXPECT_EQ(LocalEpochForBias(-60), 2.0 + 1.0 / 24);
  EXPECT_EQ(LocalEpochForBias(720), 1.5);
}

}  // namespace
}  // namespace orvandel
