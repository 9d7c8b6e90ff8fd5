#pragma once
// Which minutes of which days hold records: one bit per minute, kept only for the days that hold
// any. It is filled in one pass in any record order, so a record out of order lands in its own
// minute instead of opening a gap; memory grows with the days that hold data, and a few stray
// records years away cost a few days, not the years between.
//
// Days and minutes are those of the record clock (local standard time, as extraction cuts years):
// DateTime day numbers and minutes 0..1439 of the day.

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/time/MinuteKey.h"

namespace orvandel {

inline constexpr std::int32_t kMinutesPerDay = 1440;

// One day's minutes, and what stood out among its records.
struct DayCoverage {
  static constexpr std::size_t kWords = (kMinutesPerDay + 63) / 64;
  std::array<std::uint64_t, kWords> minutes{};  // bit m of the day: a record in minute m
  std::int64_t records = 0;
  std::int64_t doubled = 0;     // records in a minute that already held one
  std::int64_t outOfOrder = 0;  // records earlier than the record before them in the file

  // Counts a record in a minute of this day; true when the minute already held one.
  bool Add(std::int32_t minuteOfDay) {
    std::uint64_t& word = minutes[static_cast<std::size_t>(minuteOfDay) >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (minuteOfDay & 63);
    ++records;
    if ((word & bit) != 0) [[unlikely]] {
      ++doubled;
      return true;
    }
    word |= bit;
    return false;
  }
  bool Holds(std::int32_t minuteOfDay) const {
    return (minutes[static_cast<std::size_t>(minuteOfDay) >> 6] >> (minuteOfDay & 63)) & 1;
  }
  std::int32_t DistinctMinutes() const;
  // Whether every minute of the day holds a record: the words compared, no bits counted.
  bool Full() const {
    constexpr std::uint64_t kLastWord = (std::uint64_t{1} << (kMinutesPerDay % 64)) - 1;
    static_assert(kMinutesPerDay % 64 != 0);
    std::uint64_t all = ~std::uint64_t{0};
    for (std::size_t word = 0; word + 1 < kWords; ++word) all &= minutes[word];
    return all == ~std::uint64_t{0} && minutes[kWords - 1] == kLastWord;
  }
  bool Marked() const { return doubled > 0 || outOfOrder > 0; }
};

// A run of minutes without a record between two that hold one. Minutes are counted as
// day * 1440 + minute of the day.
struct CoverageGap {
  std::int64_t lastMinute = 0;  // the last minute with a record before the gap
  std::int64_t nextMinute = 0;  // the first minute with a record after it
  std::int64_t Minutes() const { return nextMinute - lastMinute; }
  friend bool operator==(const CoverageGap&, const CoverageGap&) = default;
};

// Days with data that lie close together: neighbouring days with data are at most the separation
// apart. A cluster of a few days far from the rest is a stray (a clock that was wrong for a while).
struct DayCluster {
  std::int64_t firstDay = 0;
  std::int64_t lastDay = 0;
  std::int64_t daysWithData = 0;
  std::int64_t records = 0;
  std::int64_t SpanDays() const { return lastDay - firstDay + 1; }
  friend bool operator==(const DayCluster&, const DayCluster&) = default;
};

// How long a run without records must be to be a gap: longer than a number of minutes that may
// change where the logging interval does. Counted by the minute the run starts after.
class GapLimit {
 public:
  // Longer than this many minutes everywhere.
  GapLimit(std::int64_t minutes) : first_(minutes), least_(minutes) {}  // NOLINT: a plain limit reads as one
  // Longer than `first`, then from each change's minute on its own limit; changes in time order.
  struct Change {
    std::int64_t fromMinute;
    std::int64_t minutes;
  };
  GapLimit(std::int64_t first, std::vector<Change> changes);

  // The shortest limit anywhere: a run shorter than it is no gap, whatever the minute.
  std::int64_t Least() const { return least_; }
  std::int64_t At(std::int64_t minute) const;

 private:
  std::int64_t first_;
  std::int64_t least_;
  std::vector<Change> changes_;
};

class Coverage {
 public:
  // Clusters are parted by more than a year without data unless asked otherwise.
  static constexpr std::int64_t kClusterSeparationDays = 366;

  // The day a record falls in, made when it is first asked for. The reference stays valid while
  // the coverage lives (a map's elements do not move). A file's days mostly come in order: a day
  // after the last goes in at the end without a search.
  DayCoverage& Day(std::int64_t day) {
    if (days_.empty() || day > days_.rbegin()->first) return days_.emplace_hint(days_.end(), day, DayCoverage{})->second;
    return days_[day];
  }
  bool Add(const RecordMinute& minute) { return Day(minute.day).Add(minute.minuteOfDay); }

  const std::map<std::int64_t, DayCoverage>& Days() const { return days_; }
  bool Empty() const { return days_.empty(); }
  std::int64_t Records() const;
  std::int64_t DistinctMinutes() const;
  // Days that hold one doubled minute or record out of order at least.
  std::int64_t MarkedDays() const;

  // Calls `visit` for every gap longer than the given minutes, in time order. Gaps are found
  // again on each call rather than kept, so that a file with millions of them costs no memory.
  void ForEachGap(const GapLimit& limit, const std::function<void(const CoverageGap&)>& visit) const;
  // The longest gaps, longest first (the earlier first among equals), and how many there are.
  struct GapSummary {
    std::int64_t count = 0;
    std::vector<CoverageGap> longest;
  };
  GapSummary LongestGaps(const GapLimit& limit, std::size_t keep) const;

  std::vector<DayCluster> Clusters(std::int64_t separationDays = kClusterSeparationDays) const;

  // Adds another coverage's days, as a merge of both files would hold them.
  void Include(const Coverage& other);

  // Whether a record's minute is held.
  bool Holds(const RecordMinute& minute) const;
  // How many minutes both hold.
  std::int64_t SharedMinutes(const Coverage& other) const;
  // Adds the days of records that come after these in the file, counted on their own: in a minute
  // both hold, each of the later records is a doubled one (the later coverage counted all but the
  // first). Days are moved, not copied.
  void Append(Coverage&& later);

 private:
  std::map<std::int64_t, DayCoverage> days_;
};

// Clusters of at most `maxDays` days with data, whose nearest other cluster lies more than the
// separation away, while another cluster holds more records: records whose clock was wrong.
std::vector<DayCluster> StrayClusters(const Coverage& coverage, std::int64_t maxDays = 3,
                                      std::int64_t separationDays = Coverage::kClusterSeparationDays);

}  // namespace orvandel
