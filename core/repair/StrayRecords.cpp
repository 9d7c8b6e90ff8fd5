/*
 * Finds isolated runs of days among the records the rules keep, and builds the filter that drops
 * them. FindStrayRuns reads the records once into a coverage, picks the runs from a copy that
 * counts minutes, then takes their record counts from the first coverage. StrayFilter needs only
 * the resulting runs, not the coverage.
 */
#include "core/repair/StrayRecords.h"

#include <algorithm>

#include "core/time/MinuteKey.h"

namespace orvandel {
namespace {

Coverage CoverageOfKeptRecords(SourceReader& reader, std::int64_t recordCount, const RepairRules& rules) {
  const std::size_t length = rules.recordLength();
  Coverage coverage;
  ForEachBlock(reader, length, recordCount, [&](std::span<const std::byte> block) {
    for (std::size_t offset = 0; offset < block.size(); offset += length) {
      const Judgement judgement = rules.Judge(block.subspan(offset, length));
      if (judgement.fate == Fate::Kept) coverage.Add(MinuteOfMilliseconds(judgement.milliseconds));
    }
  });
  return coverage;
}

// The same days, each counting its minutes rather than its records.
Coverage MinutesOnly(const Coverage& coverage) {
  Coverage minutes;
  for (const auto& [day, held] : coverage.Days()) {
    DayCoverage& copy = minutes.Day(day);
    copy.minutes = held.minutes;
    // StrayClusters ranks by `records`, so the distinct minutes go there: two records at 10:00 and
    // one at 10:01 count as 2.
    copy.records = held.DistinctMinutes();
  }
  return minutes;
}

std::int64_t RecordsBetween(const Coverage& coverage, std::int64_t firstDay, std::int64_t lastDay) {
  std::int64_t records = 0;
  const auto& days = coverage.Days();
  for (auto day = days.lower_bound(firstDay); day != days.end() && day->first <= lastDay; ++day)
    records += day->second.records;
  return records;
}

}  // namespace

std::vector<DayCluster> FindStrayRuns(SourceReader& reader, std::int64_t recordCount, const RepairRules& rules) {
  const Coverage coverage = CoverageOfKeptRecords(reader, recordCount, rules);
  std::vector<DayCluster> strays = StrayClusters(MinutesOnly(coverage));
  // The runs come back with minutes in `records`; the true record counts replace them here.
  for (DayCluster& stray : strays) stray.records = RecordsBetween(coverage, stray.firstDay, stray.lastDay);
  return strays;
}

RecordFilter StrayFilter(std::vector<DayCluster> strays) {
  return {kStrayReason, [strays = std::move(strays)](std::span<const std::byte>, std::int64_t milliseconds) {
            const std::int64_t day = MinuteOfMilliseconds(milliseconds).day;
            // The last run that starts on or before the day.
            const auto after = std::ranges::upper_bound(strays, day, {}, &DayCluster::firstDay);
            // With runs of days 100 to 102 and 500 to 500, days 101 and 300 both find the first
            // run; 101 lies within it, 300 is past its end. This needs runs sorted by first day
            // that do not overlap.
            return after != strays.begin() && day <= std::prev(after)->lastDay;
          },
          "stray"};
}

}  // namespace orvandel
