/*
 * Gathers samples into days and turns the days into the rows of a summary. Add puts each sample
 * into its day in days_, where sums and extremes build up. Periods then completes each day with
 * Finished and returns the days themselves, or folds them into months or years with AddDayTo.
 * Completing works on copies, so Periods can be called for one grouping after another, with more
 * samples added in between.
 */
#include "core/summary/WeatherSummariser.h"

#include <algorithm>
#include <cmath>

#include "core/export/ExportColumns.h"
#include "core/time/CalendarYear.h"
#include "core/time/MinuteKey.h"

namespace orvandel {
namespace {

// Minutes since 1899-12-30 00:00 in calendar order, for days before it too (a DateTime of -1.25
// is 6:00 on day -1, which this counts as minute -1440 + 360).
std::int64_t LinearMinute(std::int64_t milliseconds) {
  const RecordMinute minute = MinuteOfMilliseconds(milliseconds);
  return minute.day * 1440 + minute.minuteOfDay;
}

// Milliseconds of a linear minute, the inverse of LinearMinute: the stored form of that time.
std::int64_t MillisecondsOfLinearMinute(std::int64_t linear) {
  // Integer division rounds towards zero, so negative minutes are rounded down by hand: -1080
  // gives day -1 and minute 360, not day 0. The time of day is then subtracted, which gives -1.25
  // days.
  const std::int64_t day = linear >= 0 ? linear / 1440 : -((-linear + 1439) / 1440);
  const std::int64_t minuteOfDay = linear - day * 1440;
  const std::int64_t timeOfDay = minuteOfDay * kMillisecondsPerMinute;
  return day * kMillisecondsPerDay + (day < 0 ? -timeOfDay : timeOfDay);
}

// Fields narrower than the period are 0, so the days of one period get equal keys: 12 and 13 March
// 2024 both give {2024, 3, 0} by month.
PeriodKey KeyOf(std::int64_t dayNumber, SummaryPeriod by) {
  const CivilDate date = DateOfDay(dayNumber);
  switch (by) {
    case SummaryPeriod::Day:
      return {date.year, date.month, date.day};
    case SummaryPeriod::Month:
      return {date.year, date.month, 0};
    case SummaryPeriod::Year:
      return {date.year, 0, 0};
  }
  return {};
}

// The day numbers [first, end) a period spans.
DayRange DaysOf(const PeriodKey& key) {
  if (key.day != 0) {
    const std::int64_t day = DayOfDate(key.year, key.month, key.day);
    return {day, day + 1};
  }
  if (key.month != 0) {
    const bool december = key.month == 12;
    return {DayOfDate(key.year, key.month, 1),
            DayOfDate(december ? key.year + 1 : key.year, december ? 1 : key.month + 1, 1)};
  }
  return DaysOfYear(key.year);
}

// The day must come from Finished, which fills in its degree days and wettest hour. The period's
// key and periodMinutes are left to the caller.
void AddDayTo(PeriodWeather& period, const PeriodWeather& day) {
  period.records += day.records;
  period.coveredMinutes += day.coveredMinutes;
  for (Measure PeriodWeather::*measure :
       {&PeriodWeather::temperatureOut, &PeriodWeather::temperatureIn, &PeriodWeather::humidityOut,
        &PeriodWeather::dewPoint, &PeriodWeather::pressure, &PeriodWeather::wind, &PeriodWeather::gust}) {
    (period.*measure).Merge(day.*measure);
  }
  for (std::size_t i = 0; i < period.directionMinutes.size(); ++i) period.directionMinutes[i] += day.directionMinutes[i];
  period.rainMm += day.rainMm;
  period.rainMissing += day.rainMissing;
  // With days added in date order, the strict comparison keeps the earlier hour on a tie.
  if (day.wettestHour && (!period.wettestHour || day.wettestHour->value > period.wettestHour->value))
    period.wettestHour = day.wettestHour;
  // Summed by day, since a mean over the period would cancel them: days of 8.3 and 28.3 °C give 10
  // heating and 10 cooling, while their mean of 18.3 gives none.
  period.heatingDegreeDays += day.heatingDegreeDays;
  period.coolingDegreeDays += day.coolingDegreeDays;
  // A day whose rain is partly unknown still counts when what is known reaches the mark.
  if (day.rainMm >= kRainDayMm) ++period.days.rain;
  if (const auto low = day.temperatureOut.Lowest(); low && low->value < 0) ++period.days.frost;
  if (const auto high = day.temperatureOut.Highest()) {
    if (high->value < 0) ++period.days.ice;
    if (high->value >= kSummerDayC) ++period.days.summer;
    if (high->value >= kHotDayC) ++period.days.hot;
  }
}

}  // namespace

void WeatherSummariser::Add(const WeatherSample& sample) {
  const RecordMinute minute = MinuteOfMilliseconds(sample.milliseconds);
  // The first sample of a day creates its entry, so a day without samples gives no row.
  Day& day = days_[minute.day];
  PeriodWeather& weather = day.weather;
  const Readings& r = sample.readings;
  const double minutes = sample.intervalMinutes;
  const std::int64_t at = sample.milliseconds;
  const auto add = [&](Measure& measure, float value) {
    if (IsMissing(value)) measure.AddMissing();
    else measure.Add(value, minutes, at);
  };
  ++weather.records;
  weather.coveredMinutes += minutes;
  add(weather.temperatureOut, r[Reading::TemperatureOut]);
  add(weather.temperatureIn, r[Reading::TemperatureIn]);
  add(weather.humidityOut, r[Reading::HumidityOut]);
  add(weather.dewPoint, DewPoint(r[Reading::TemperatureOut], r[Reading::HumidityOut]));
  add(weather.pressure, r[pressure_]);
  add(weather.wind, r[Reading::WindSpeed]);
  add(weather.gust, r[Reading::WindGust]);
  const float direction = r[Reading::WindDirection];
  // Calm air blows from nowhere: only moving air names a direction.
  if (!IsMissing(direction) && r[Reading::WindSpeed] > 0) {
    // 350 / 22.5 is about 15.6 and rounds to 16, which the remainder turns into 0, north.
    const auto point = static_cast<std::size_t>(std::lround(direction / 22.5f)) % 16;
    weather.directionMinutes[point] += minutes;
  }
  if (!sample.rainMm) {
    ++weather.rainMissing;
  } else {
    weather.rainMm += *sample.rainMm;
    // Rain booked after a gap fell somewhen in the gap, not in this record's hour.
    if (!sample.rainAcrossGap) {
      day.hourRainMm[static_cast<std::size_t>(minute.minuteOfDay / 60)] += *sample.rainMm;
      // Tells a day whose hours had a known rain of 0 from one where no hour's rain is known, as
      // the array alone cannot.
      day.hourRainKnown = true;
    }
  }
}

// Clips the minutes [firstMinute, endMinute) to the span asked for. A day from 1440 to 2880 with a
// span starting at 2160 keeps 720 minutes; one wholly outside gives 0, not a negative length.
double WeatherSummariser::MinutesWithinSpan(std::int64_t firstMinute, std::int64_t endMinute) const {
  if (span_.from) firstMinute = std::max(firstMinute, LinearMinute(*span_.from));
  if (span_.until) endMinute = std::min(endMinute, LinearMinute(*span_.until));
  return static_cast<double>(std::max<std::int64_t>(0, endMinute - firstMinute));
}

PeriodWeather WeatherSummariser::Finished(std::int64_t dayNumber, const Day& day) const {
  PeriodWeather weather = day.weather;
  weather.key = KeyOf(dayNumber, SummaryPeriod::Day);
  weather.periodMinutes = MinutesWithinSpan(dayNumber * 1440, (dayNumber + 1) * 1440);
  if (day.hourRainKnown) {
    const auto wettest = std::max_element(day.hourRainMm.begin(), day.hourRainMm.end());
    const auto hour = static_cast<std::int64_t>(wettest - day.hourRainMm.begin());
    weather.wettestHour = Extreme{*wettest, MillisecondsOfLinearMinute(dayNumber * 1440 + hour * 60)};
  }
  if (const auto mean = weather.temperatureOut.Mean()) {
    // At most one of the two is above 0: a mean of 10 gives 8.3 heating and 0 cooling.
    weather.heatingDegreeDays = std::max(0.0, kDegreeDayBaseC - *mean);
    weather.coolingDegreeDays = std::max(0.0, *mean - kDegreeDayBaseC);
  }
  return weather;
}

std::vector<PeriodWeather> WeatherSummariser::Periods(SummaryPeriod by) const {
  std::vector<PeriodWeather> periods;
  for (const auto& [dayNumber, day] : days_) {
    PeriodWeather finished = Finished(dayNumber, day);
    if (by == SummaryPeriod::Day) {
      periods.push_back(std::move(finished));
      continue;
    }
    const PeriodKey key = KeyOf(dayNumber, by);
    // Only the last period is compared, so the days must come in date order, or one month would be
    // split over several rows.
    if (periods.empty() || periods.back().key != key) {
      PeriodWeather period;
      period.key = key;
      const DayRange days = DaysOf(key);
      // Takes the whole period within the span, not just the days with records, so absent days
      // lower the coverage: 15 fully covered days of a 30-day month give 50 percent.
      period.periodMinutes = MinutesWithinSpan(days.first * 1440, days.end * 1440);
      periods.push_back(std::move(period));
    }
    AddDayTo(periods.back(), finished);
  }
  return periods;
}

}  // namespace orvandel
