#include "core/report/Coverage.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace orvandel {
namespace {

// Whether a word of minutes holds a run of at least `zeros` empty minutes between two that hold
// records. The runs are halved into each other: after the steps, a bit is left where `zeros`
// empty minutes in a row begin.
bool HoldsInnerRun(std::uint64_t word, std::int64_t zeros) {
  if (zeros > 62) return false;  // no run inside a word is that long
  const int lowest = std::countr_zero(word);
  const int highest = 63 - std::countl_zero(word);
  if (highest - lowest - 1 < zeros) return false;
  const std::uint64_t inside = (std::uint64_t{1} << highest) - (std::uint64_t{2} << lowest);
  std::uint64_t runs = ~word & inside;
  std::int64_t length = 1;
  for (; length * 2 <= zeros; length *= 2) runs &= runs >> length;
  if (zeros > length) runs &= runs >> (zeros - length);
  return runs != 0;
}

// How many minutes two days both hold.
std::int64_t SharedMinutesOfDay(const DayCoverage& a, const DayCoverage& b) {
  std::int64_t shared = 0;
  for (std::size_t word = 0; word < DayCoverage::kWords; ++word) shared += std::popcount(a.minutes[word] & b.minutes[word]);
  return shared;
}

// A day's minutes whose steps between records are all no longer than the least limit, found so
// by a walk over its words: a later day with the same minutes needs only its first and last.
struct QuietDay {
  std::array<std::uint64_t, DayCoverage::kWords> minutes{};
  std::int32_t first = -1, last = -1;  // -1: none found yet

  bool Is(const DayCoverage& day) const { return first >= 0 && day.minutes == minutes; }
  // Takes the day's minutes when they are quiet for runs of `least` empty minutes; false if not.
  bool Take(const DayCoverage& day, std::int64_t least) {
    std::int32_t from = -1, to = -1;
    for (std::size_t index = 0; index < DayCoverage::kWords; ++index) {
      const std::uint64_t word = day.minutes[index];
      if (word == 0) continue;
      const auto base = static_cast<std::int32_t>(index * 64);
      if (to >= 0 && base + std::countr_zero(word) - to > least) return false;
      if (HoldsInnerRun(word, least)) return false;
      if (from < 0) from = base + std::countr_zero(word);
      to = base + 63 - std::countl_zero(word);
    }
    if (from < 0) return false;
    minutes = day.minutes;
    first = from;
    last = to;
    return true;
  }
};

}  // namespace

std::int32_t DayCoverage::DistinctMinutes() const {
  std::int32_t count = 0;
  for (const std::uint64_t word : minutes) count += std::popcount(word);
  return count;
}

std::int64_t Coverage::Records() const {
  std::int64_t count = 0;
  for (const auto& [day, coverage] : days_) count += coverage.records;
  return count;
}

std::int64_t Coverage::DistinctMinutes() const {
  std::int64_t count = 0;
  for (const auto& [day, coverage] : days_) count += coverage.DistinctMinutes();
  return count;
}

std::int64_t Coverage::MarkedDays() const {
  return std::count_if(days_.begin(), days_.end(), [](const auto& entry) { return entry.second.Marked(); });
}

GapLimit::GapLimit(std::int64_t first, std::vector<Change> changes)
    : first_(first), least_(first), changes_(std::move(changes)) {
  for (const Change& change : changes_) least_ = std::min(least_, change.minutes);
}

std::int64_t GapLimit::At(std::int64_t minute) const {
  const auto after = std::upper_bound(changes_.begin(), changes_.end(), minute,
                                      [](std::int64_t at, const Change& change) { return at < change.fromMinute; });
  return after == changes_.begin() ? first_ : std::prev(after)->minutes;
}

void Coverage::ForEachGap(const GapLimit& limit, const std::function<void(const CoverageGap&)>& visit) const {
  bool started = false;
  std::int64_t last = 0;
  const std::int64_t least = limit.Least();
  const auto step = [&](std::int64_t minute) {
    if (started && minute - last > least && minute - last > limit.At(last)) visit({last, minute});
    started = true;
    last = minute;
  };
  QuietDay quiet;
  for (const auto& [day, coverage] : days_) {
    const std::int64_t base = day * kMinutesPerDay;
    // A day with a record in every minute (a one-minute station's usual day) has no gap inside
    // for any limit of a minute or more: only its first and last minute matter.
    if (least >= 1 && coverage.Full()) {
      step(base);
      last = base + kMinutesPerDay - 1;
      continue;
    }
    // A station's days mostly hold the minutes of the day before: a day like the last quiet one
    // is passed by its ends, a new one walked once to tell whether it is quiet.
    if (least >= 1 && (quiet.Is(coverage) || quiet.Take(coverage, least))) {
      step(base + quiet.first);
      last = base + quiet.last;
      continue;
    }
    // A step no longer than the least limit is no gap: a word whose empty runs are all shorter
    // than that needs only its first and last minute.
    for (std::size_t index = 0; index < DayCoverage::kWords; ++index) {
      const std::uint64_t word = coverage.minutes[index];
      if (word == 0) continue;
      const std::int64_t first = base + static_cast<std::int64_t>(index * 64);
      if (least >= 1 && !HoldsInnerRun(word, least)) {
        step(first + std::countr_zero(word));
        last = first + 63 - std::countl_zero(word);
        continue;
      }
      for (std::uint64_t bits = word; bits != 0; bits &= bits - 1) step(first + std::countr_zero(bits));
    }
  }
}

Coverage::GapSummary Coverage::LongestGaps(const GapLimit& limit, std::size_t keep) const {
  GapSummary summary;
  const auto longerFirst = [](const CoverageGap& a, const CoverageGap& b) { return a.Minutes() > b.Minutes(); };
  ForEachGap(limit, [&](const CoverageGap& gap) {
    ++summary.count;
    if (summary.longest.size() == keep && (keep == 0 || gap.Minutes() <= summary.longest.back().Minutes()))
      return;
    summary.longest.insert(std::upper_bound(summary.longest.begin(), summary.longest.end(), gap, longerFirst), gap);
    if (summary.longest.size() > keep) summary.longest.pop_back();
  });
  return summary;
}

std::vector<DayCluster> Coverage::Clusters(std::int64_t separationDays) const {
  std::vector<DayCluster> clusters;
  for (const auto& [day, coverage] : days_) {
    if (clusters.empty() || day - clusters.back().lastDay > separationDays) clusters.push_back({day, day, 0, 0});
    DayCluster& cluster = clusters.back();
    cluster.lastDay = day;
    ++cluster.daysWithData;
    cluster.records += coverage.records;
  }
  return clusters;
}

void Coverage::Include(const Coverage& other) {
  for (const auto& [day, theirs] : other.days_) {
    DayCoverage& ours = days_[day];
    // A merge keeps the earlier file's record where both hold a minute: only new minutes add one.
    for (std::size_t word = 0; word < DayCoverage::kWords; ++word) {
      const std::uint64_t added = theirs.minutes[word] & ~ours.minutes[word];
      ours.records += std::popcount(added);
      ours.minutes[word] |= added;
    }
    ours.doubled += theirs.doubled;
    ours.outOfOrder += theirs.outOfOrder;
  }
}

bool Coverage::Holds(const RecordMinute& minute) const {
  const auto day = days_.find(minute.day);
  return day != days_.end() && day->second.Holds(minute.minuteOfDay);
}

std::int64_t Coverage::SharedMinutes(const Coverage& other) const {
  if (days_.empty()) return 0;
  const std::int64_t lastDay = days_.rbegin()->first;
  std::int64_t shared = 0;
  // Days past the last of these hold nothing of these: the later half of a file stops at once.
  for (auto day = other.days_.begin(); day != other.days_.end() && day->first <= lastDay; ++day) {
    const auto mine = days_.find(day->first);
    if (mine != days_.end()) shared += SharedMinutesOfDay(mine->second, day->second);
  }
  return shared;
}

void Coverage::Append(Coverage&& later) {
  for (auto next = later.days_.begin(); next != later.days_.end();) {
    const auto day = next++;
    // Past the last day of these (nearly every day of a later half): moved to the end at once.
    if (days_.empty() || day->first > days_.rbegin()->first) {
      days_.insert(days_.end(), later.days_.extract(day));
      continue;
    }
    const auto mine = days_.find(day->first);
    if (mine == days_.end()) {
      days_.insert(later.days_.extract(day));
      continue;
    }
    DayCoverage& ours = mine->second;
    const DayCoverage& theirs = day->second;
    ours.doubled += theirs.doubled + SharedMinutesOfDay(ours, theirs);
    for (std::size_t word = 0; word < DayCoverage::kWords; ++word) ours.minutes[word] |= theirs.minutes[word];
    ours.records += theirs.records;
    ours.outOfOrder += theirs.outOfOrder;
  }
  later.days_.clear();
}

std::vector<DayCluster> StrayClusters(const Coverage& coverage, std::int64_t maxDays, std::int64_t separationDays) {
  const std::vector<DayCluster> clusters = coverage.Clusters(separationDays);
  std::vector<DayCluster> strays;
  if (clusters.size() < 2) return strays;
  const auto largest = std::max_element(clusters.begin(), clusters.end(),
                                        [](const DayCluster& a, const DayCluster& b) { return a.records < b.records; });
  for (auto cluster = clusters.begin(); cluster != clusters.end(); ++cluster) {
    if (cluster != largest && cluster->SpanDays() <= maxDays && cluster->records < largest->records)
      strays.push_back(*cluster);
  }
  return strays;
}

}  // namespace orvandel
