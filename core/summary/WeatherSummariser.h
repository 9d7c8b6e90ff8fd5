#pragma once
// Folds records, in any order, into the weather of each day they fall on, and the days into
// months and years. Memory grows with the days that hold records (a few hundred bytes each),
// never with the records.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/readings/RecordReadings.h"
#include "core/summary/PeriodWeather.h"
#include "core/summary/WeatherSample.h"

namespace orvandel {

// Local standard times [from, until), milliseconds since 1899-12-30: a period at an end of the
// span counts only its minutes within it as expected.
struct SummarySpan {
  std::optional<std::int64_t> from;
  std::optional<std::int64_t> until;
};

class WeatherSummariser {
 public:
  // `pressure`: the reading the summary's pressure is (relative where known, else absolute).
  explicit WeatherSummariser(Reading pressure, SummarySpan span = {}) : pressure_(pressure), span_(span) {}

  void Add(const WeatherSample& sample);

  // Every period that holds records, in time order.
  std::vector<PeriodWeather> Periods(SummaryPeriod by) const;

 private:
  struct Day {
    PeriodWeather weather;
    std::array<double, 24> hourRainMm{};
    bool hourRainKnown = false;
  };

  PeriodWeather Finished(std::int64_t dayNumber, const Day& day) const;
  double MinutesWithinSpan(std::int64_t firstMillisecond, std::int64_t endMillisecond) const;

  Reading pressure_;
  SummarySpan span_;
  std::map<std::int64_t, Day> days_;  // by day number since 1899-12-30
};

}  // namespace orvandel
