// The weather of days, months and years from records whose weather is known.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/summary/WeatherSummariser.h"
#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"

namespace orvandel {
namespace {

constexpr std::int64_t kMinute = 60'000;

// Nothing checks the ranges of hour and minute, so a caller may give the whole time of day in
// minutes: hour 0 and minute 1080 is 18:00.
std::int64_t At(std::int64_t year, int month, int day, int hour = 0, int minute = 0) {
  return DayOfDate(year, month, day) * kMillisecondsPerDay + (hour * 60 + minute) * kMinute;
}

// Every reading but the outdoor temperature starts as missing, so a test sees only the temperature
// it set. Rain defaults to a known 0 mm, which is not the same as a missing total; a test that
// wants that resets rainMm.
WeatherSample Sample(std::int64_t milliseconds, float temperatureOut, double rainMm = 0, double interval = 60) {
  WeatherSample sample;
  sample.readings.values.fill(kMissing);
  sample.readings[Reading::TemperatureOut] = temperatureOut;
  sample.milliseconds = milliseconds;
  sample.rainMm = rainMm;
  sample.intervalMinutes = interval;
  return sample;
}

// Samples go in exactly in the order given, and no span is set, so each period is measured against
// its full calendar length.
std::vector<PeriodWeather> Summarise(const std::vector<WeatherSample>& samples, SummaryPeriod by) {
  WeatherSummariser summariser(Reading::PressureAbsolute);
  for (const WeatherSample& sample : samples) summariser.Add(sample);
  return summariser.Periods(by);
}

TEST(WeatherSummary, ADayHasItsLowHighAndAMeanWeightedByInterval) {
  // 00:00 to 11:00 every hour at 10 °C, then 12:00 to 23:55 every five minutes at 20 °C: twelve
  // hours of each, so the mean leans on neither, where a plain mean of the records would lean on
  // the afternoon's 144 records.
  std::vector<WeatherSample> samples;
  for (int hour = 0; hour < 12; ++hour) samples.push_back(Sample(At(2024, 3, 1, hour), 10.0f, 0, 60));
  // The single 25.5 at 18:00 gives the high one certain time and leaves 143 records at 20 °C.
  for (int minute = 12 * 60; minute < 24 * 60; minute += 5)
    samples.push_back(Sample(At(2024, 3, 1, 0, minute), minute == 18 * 60 ? 25.5f : 20.0f, 0, 5));
  samples.push_back(Sample(At(2024, 3, 1, 4), -2.5f, 0, 60));  // out of order, and the day's low
  const auto days = Summarise(samples, SummaryPeriod::Day);
  ASSERT_EQ(days.size(), 1u);
  const PeriodWeather& day = days[0];
  EXPECT_EQ(day.key, (PeriodKey{2024, 3, 1}));
  EXPECT_EQ(day.records, 12 + 144 + 1);
  // -2.5 and 25.5 are exact as floats, so these values can be compared without a tolerance.
  EXPECT_EQ(day.temperatureOut.Lowest()->value, -2.5);
  EXPECT_EQ(day.temperatureOut.Lowest()->milliseconds, At(2024, 3, 1, 4));
  EXPECT_EQ(day.temperatureOut.Highest()->value, 25.5);
  EXPECT_EQ(day.temperatureOut.Highest()->milliseconds, At(2024, 3, 1, 18));
  // The weights are minutes: (7200 - 150 + 14300 + 127.5) / 1500 is about 14.32 °C. The repeated
  // 04:00 record counts in full here, hence 13 hours in the first half, though coverage below
  // stays at 24 hours.
  const double mean = (12 * 60 * 10.0 + 60 * -2.5 + 143 * 5 * 20.0 + 5 * 25.5) / (13 * 60 + 12 * 60);
  EXPECT_NEAR(*day.temperatureOut.Mean(), mean, 1e-9);
  // Degree days come from the day's weighted mean, here about 18.3 - 14.32 = 3.98, not from its
  // low and high.
  EXPECT_NEAR(day.heatingDegreeDays, 18.3 - mean, 1e-9);
  EXPECT_EQ(day.coolingDegreeDays, 0);
  EXPECT_DOUBLE_EQ(day.CoveragePercent(), 100.0);  // a doubled hour covers nothing twice
}

TEST(WeatherSummary, AReadingLostAllDayIsEmptyAndItsRecordsAreCounted) {
  std::vector<WeatherSample> samples;
  for (int hour = 0; hour < 24; ++hour) samples.push_back(Sample(At(2024, 3, 2, hour), kMissing));
  const auto days = Summarise(samples, SummaryPeriod::Day);
  ASSERT_EQ(days.size(), 1u);
  EXPECT_FALSE(days[0].temperatureOut.Lowest());
  EXPECT_FALSE(days[0].temperatureOut.Mean());
  EXPECT_EQ(days[0].temperatureOut.missing(), 24);
  EXPECT_EQ(days[0].heatingDegreeDays, 0);  // no mean, no degree day
}

TEST(WeatherSummary, RainIsTheLedgersAndTheWettestHourLeavesOutRainAfterAGap) {
  std::vector<WeatherSample> samples = {
      Sample(At(2024, 3, 3, 9, 0), 5.0f, 0.0, 10), Sample(At(2024, 3, 3, 9, 10), 5.0f, 1.2, 10),
      Sample(At(2024, 3, 3, 9, 20), 5.0f, 0.8, 10), Sample(At(2024, 3, 3, 14, 0), 5.0f, 6.0, 10),
      Sample(At(2024, 3, 3, 14, 10), 5.0f, 0.3, 10)};
  // This marks the 6.0 mm at 14:00. It still counts towards the day's rain but cannot be placed in
  // an hour.
  samples[3].rainAcrossGap = true;
  samples.push_back(Sample(At(2024, 3, 3, 15, 0), 5.0f));
  samples.back().rainMm.reset();  // the total was missing
  const auto days = Summarise(samples, SummaryPeriod::Day);
  ASSERT_EQ(days.size(), 1u);
  // 0 + 1.2 + 0.8 + 6.0 + 0.3 = 8.3; the record without a total adds nothing and is counted in
  // rainMissing instead.
  EXPECT_NEAR(days[0].rainMm, 8.3, 1e-9);
  EXPECT_EQ(days[0].rainMissing, 1);
  ASSERT_TRUE(days[0].wettestHour);
  // The hour from 09:00 has 0 + 1.2 + 0.8 = 2.0 mm. With the rain after the gap, 14:00 would win
  // with 6.3; without it only 0.3 is left there.
  EXPECT_NEAR(days[0].wettestHour->value, 2.0, 1e-9);
  EXPECT_EQ(days[0].wettestHour->milliseconds, At(2024, 3, 3, 9));
}

TEST(WeatherSummary, AMonthCountsItsDaysAndSumsItsDegreeDays) {
  // Five days of January, each a whole day at one temperature but its hottest hour.
  struct DayWeather {
    int day;
    float low, high;
    double rain;
  };
  const std::vector<DayWeather> weather = {
      {1, -5.0f, -1.0f, 0.0},   // frost and ice
      {2, -1.0f, 4.0f, 1.0},    // frost, a rain day (1 mm exactly)
      {3, 10.0f, 26.0f, 0.9},   // summer
      {4, 18.3f, 31.0f, 12.0},  // summer and hot, a rain day
      {6, 2.0f, 8.0f, 0.0},
  };
  std::vector<WeatherSample> samples;
  double heating = 0;
  for (const DayWeather& d : weather) {
    for (int hour = 0; hour < 23; ++hour) samples.push_back(Sample(At(2025, 1, d.day, hour), d.low, 0, 60));
    samples.push_back(Sample(At(2025, 1, d.day, 23), d.high, d.rain, 60));
    // The low weighs 23 hours and the high one. Clamping day by day matters: 4 January has a mean
    // of about 18.83, and its surplus must not reduce what the colder days add.
    heating += std::max(0.0, 18.3 - (23.0 * d.low + d.high) / 24.0);
  }
  const auto months = Summarise(samples, SummaryPeriod::Month);
  ASSERT_EQ(months.size(), 1u);
  const PeriodWeather& january = months[0];
  // A month's key has day 0, and a year's key has month 0 as well.
  EXPECT_EQ(january.key, (PeriodKey{2025, 1, 0}));
  EXPECT_EQ(january.days.frost, 2);
  EXPECT_EQ(january.days.ice, 1);
  EXPECT_EQ(january.days.summer, 2);
  EXPECT_EQ(january.days.hot, 1);
  // The 1.0 mm of 2 January counts and the 0.9 mm of 3 January does not, which pins the limit as
  // inclusive.
  EXPECT_EQ(january.days.rain, 2);
  EXPECT_NEAR(january.rainMm, 13.9, 1e-9);
  EXPECT_NEAR(january.heatingDegreeDays, heating, 1e-9);
  EXPECT_EQ(january.temperatureOut.Highest()->value, 31.0);
  EXPECT_EQ(january.temperatureOut.Highest()->milliseconds, At(2025, 1, 4, 23));
  // 5 January has no records, yet the whole month is the measure: 5 of 31 days, about 16.1 %.
  EXPECT_NEAR(january.CoveragePercent(), 100.0 * 5 / 31, 1e-9);
  // All of a day's rain sits in its 23:00 record, so the wettest hour equals the wettest day's
  // total.
  EXPECT_NEAR(january.wettestHour->value, 12.0, 1e-9);
}

TEST(WeatherSummary, PeriodsFollowTheCalendarAndTheSpanAsked) {
  std::vector<WeatherSample> samples;
  for (const std::int64_t at : {At(2023, 12, 31, 23, 55), At(2024, 1, 1), At(2024, 2, 29, 12), At(2024, 12, 31, 12)})
    samples.push_back(Sample(at, 1.0f));
  // The span covers only the first twelve hours of 1 January. It applies to this summariser alone;
  // the year and month checks use Summarise, which has none.
  WeatherSummariser summariser(Reading::PressureAbsolute, {At(2024, 1, 1), At(2024, 1, 1, 12)});
  for (const WeatherSample& sample : samples) summariser.Add(sample);
  const auto years = Summarise(samples, SummaryPeriod::Year);
  ASSERT_EQ(years.size(), 2u);
  EXPECT_EQ(years[1].key, (PeriodKey{2024, 0, 0}));
  EXPECT_EQ(years[1].records, 3);
  EXPECT_DOUBLE_EQ(years[1].periodMinutes, 366 * 1440.0);
  const auto months = Summarise(samples, SummaryPeriod::Month);
  // Only months with records appear: December 2023, then January, February and December 2024, so
  // index 2 is February.
  ASSERT_EQ(months.size(), 4u);
  EXPECT_EQ(months[2].key, (PeriodKey{2024, 2, 0}));
  EXPECT_DOUBLE_EQ(months[2].periodMinutes, 29 * 1440.0);
  // Within a span, a day at its end expects only its minutes inside.
  const auto spanned = summariser.Periods(SummaryPeriod::Day);
  // Index 1 is 1 January, because the record of 31 December, before the span, still gives its day
  // an entry. The span cuts the expected 1440 minutes to 720, of which the one hourly record
  // covers 60.
  EXPECT_DOUBLE_EQ(spanned[1].periodMinutes, 720.0);
  EXPECT_DOUBLE_EQ(spanned[1].CoveragePercent(), 60.0 / 720.0 * 100.0);
}

}  // namespace
}  // namespace orvandel
