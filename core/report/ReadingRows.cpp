/*
 * Appends the rows on the measured readings to a table that the caller has begun. Two constant
 * tables drive it, one naming the readings and one the plausibility checks, and the order of their
 * entries is the order of the rows. The figures come ready from the report's reading statistics;
 * here they are only given decimals, a unit, a time and a record number, in the language of the
 * wording passed in.
 */
#include "core/report/ReadingRows.h"

#include "core/readings/ReadingThresholds.h"
#include "core/words/DateTimeText.h"
#include "core/words/GroupedNumber.h"
#include "core/words/MeasuredText.h"

namespace orvandel {
namespace {

// Each reading with the decimals the stations measure it to.
struct ReadingName {
  Reading reading;
  const char* label;
  const char* unit;
  int decimals;
};

// Labels are looked up in the wording only when a row is built, while units go into the row as
// they stand here.
constexpr ReadingName kNames[] = {
    {Reading::PressureAbsolute, TextOf("Report", "Pressure"), "hPa", 1},  {Reading::PressureRelative, TextOf("Report", "Rel. pressure"), "hPa", 1},
    {Reading::WindSpeed, TextOf("Report", "Wind speed"), "m/s", 1},       {Reading::WindGust, TextOf("Report", "Wind gust"), "m/s", 1},
    {Reading::WindDirection, TextOf("Report", "Wind dir."), "°", 1},      {Reading::RainTotal, TextOf("Report", "Rain total"), "mm", 1},
    {Reading::RainNew, TextOf("Report", "Rain new"), "mm", 1},            {Reading::TemperatureIn, TextOf("Report", "Indoor temp."), "°C", 1},
    {Reading::TemperatureOut, TextOf("Report", "Outdoor temp."), "°C", 1}, {Reading::HumidityIn, TextOf("Report", "Indoor hum."), "%", 0},
    {Reading::HumidityOut, TextOf("Report", "Outdoor hum."), "%", 0},
};

struct Check {
  // A pointer to member, so that one loop can read a different tally from the same statistics for
  // each check.
  const ImplausibleReadings ReadingStatistics::*what;
  std::string (*label)(const Wording&);  // from the thresholds, worded where they are set
  int decimals;                           // of the reading checked; a flag is a whole number
};
std::string OtherFlagText(const Wording& w) { return w.Text("Report", "flag other than 1"); }
constexpr Check kChecks[] = {
    {&ReadingStatistics::temperatureOutOfRange, ImplausibleTemperatureText, 1},
    {&ReadingStatistics::windAbove75, ImplausibleWindText, 1},
    {&ReadingStatistics::otherFlag, OtherFlagText, 0},
};

// "2024-01-01 00:02:00, record 3"
std::string At(const ReadingAt& at, const Wording& w) {
  return Fill(w.Text("Report", "%1, record %2"), {DateTimeText(at.milliseconds), w.Count(at.record)});
}

std::string Value(const ReadingName& name, const ReadingAt& at, const Wording& w) {
  return Fill(w.Text("Report", "%1 %2 (%3)"), {w.Decimal(MeasuredText(at.value, name.decimals)), name.unit, At(at, w)});
}

}  // namespace

void AddReadingRows(std::vector<ReportRow>& rows, const HistoryReport& report, const Wording& w) {
  for (const ReadingName& name : kNames) {
    // A reading that the format doesn't store gets no row at all; one that is stored but has no
    // value reads "none" with its missing count.
    if (!StoresReading(report.format, name.reading)) continue;
    const ReadingSummary summary = report.readings[name.reading];
    // Only the lowest is tested before both are dereferenced, so the two must be set together or
    // not at all.
    const std::string range = summary.lowest ? Fill(w.Text("Report", "%1 to %2"), {Value(name, *summary.lowest, w),
                                                                                   Value(name, *summary.highest, w)})
                                             : w.Text("Report", "none");
    rows.push_back({w.Text("Report", name.label), Fill(w.Text("Report", "%1, %2 missing"), {range, w.Count(summary.missing)})});
  }
  for (const Check& check : kChecks) {
    const ImplausibleReadings& found = report.readings.*check.what;
    // Checks that found nothing stay silent. Past this line the first find is dereferenced, so a
    // count above zero must come with it.
    if (found.count == 0) continue;
    rows.push_back({w.Text("Report", "Implausible"),
                    Fill(found.count == 1 ? w.Text("Report", "%1: %2 record, the first %3 at %4")
                                          : w.Text("Report", "%1: %2 records, the first %3 at %4"),
                         {check.label(w), w.Count(found.count),
                          w.Decimal(MeasuredText(found.first->value, check.decimals)), At(*found.first, w)}),
                    RowSeverity::Note});
  }
}

}  // namespace orvandel
