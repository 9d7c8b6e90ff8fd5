#pragma once
// The logging interval and the rain of each record, in one pass in file order: the intervals
// feed the rain ledger, which judges a rise over the interval in force. Each takes one record of
// look-ahead, so each record's line comes back two records late, in order.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "core/readings/LoggingIntervals.h"
#include "core/readings/RainLedger.h"
#include "core/time/MinuteKey.h"

namespace orvandel {

struct LedgerLine {
  std::int64_t intervalMinutes = 0;  // 0: not known
  BookedRain rain;
};

class RecordLedger {
 public:
  // Feeds a record (its number, local time and rain total, NaN when missing); calls line(LedgerLine)
  // for the record two before it, once there is one.
  template <typename Line>
  void Add(std::int64_t record, std::int64_t milliseconds, float totalMm, Line&& line) {
    std::int64_t interval = 0;
    if (intervals_.Next(MinuteOf(milliseconds), interval)) [[likely]]
      Pass(interval, line);
    waitingRecord_ = record;
    waitingMilliseconds_ = milliseconds;
    waitingTotal_ = totalMm;
  }
  // Calls line for the records still waiting.
  template <typename Line>
  void Finish(Line&& line) {
    if (const std::optional<std::int64_t> interval = intervals_.Finish()) Pass(*interval, line);
    if (const std::optional<BookedRain> rain = rain_.Finish()) line(LedgerLine{bookedInterval_, *rain});
  }

  // A run of records that changes nothing the ledger tells: each a step of the interval in force
  // after the one before, each total the one before it or a rise on it that no rule questions
  // (under kLeastJumpMm, so never a jump). Such a run books no fault and no change, so a pass that
  // only wants the faults and changes may skip it: SteadyStep() is the step a run must keep (none
  // while the ledger is not steady), and Skip moves the ledger past a run of at least three
  // records, leaving it as feeding each would have. It books run.count lines, each at the
  // interval in force; their rain (nothing but rises) is not told.
  std::optional<std::int64_t> SteadyStep() const {
    const std::int64_t step = intervals_.inForce_;
    const bool steady = step != 0 && intervals_.seen_ > 2 && intervals_.next_ == step && intervals_.step_ == step &&
                        rain_.havePending_ && rain_.pending_.intervalMinutes == step && bookedInterval_ == step &&
                        !IsMissing(rain_.trusted_) && SteadyRise(rain_.trusted_, rain_.pending_.totalMm) &&
                        SteadyRise(rain_.pending_.totalMm, waitingTotal_);
    if (!steady) return std::nullopt;
    return step;
  }
  // Whether a total (as decoded: NaN when missing) after one counted from, itself not missing,
  // changes nothing but the total counted from: the same bits (an equal total of the other sign
  // of zero would keep the old one), or a rise that is rain by every rule.
  // (Without a branch, for loops over runs of records.)
  static bool SteadyRise(float from, float to) {
    return (std::bit_cast<std::uint32_t>(from) == std::bit_cast<std::uint32_t>(to)) |
           ((to > from) & (to - from < RainLedger::kLeastJumpMm));
  }
  // The time and total of the record fed last, which a run's first record steps from.
  std::int64_t LatestMilliseconds() const { return waitingMilliseconds_; }
  float LatestTotal() const { return waitingTotal_; }
  // The run's count, and its last three records' numbers, times, totals and minutes (the last first).
  struct SteadyRun {
    std::int64_t count;
    std::int64_t records[3];
    std::int64_t milliseconds[3];
    float totals[3];
    std::int64_t minutes[2];
  };
  void Skip(const SteadyRun& run) {
    const std::int64_t step = intervals_.inForce_;
    intervals_.seen_ += run.count;
    intervals_.latest_ = run.minutes[0];
    intervals_.pending_ = run.minutes[1];
    intervals_.before_ = step;
    rain_.previousMilliseconds_ = run.milliseconds[2];
    rain_.trusted_ = run.totals[2];
    rain_.pending_ = {run.records[1], run.milliseconds[1], run.totals[1], step};
    waitingRecord_ = run.records[0];
    waitingMilliseconds_ = run.milliseconds[0];
    waitingTotal_ = run.totals[0];
  }

  const LoggingIntervals& Intervals() const { return intervals_; }
  const RainLedger& Rain() const { return rain_; }

  // Whether this ledger stands where `other` does: fed the same records from here on, both book
  // them alike, whatever each was fed before (what they told so far aside).
  bool StandsAs(const RecordLedger& other) const {
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    const LoggingIntervals &a = intervals_, &b = other.intervals_;
    const RainLedger &r = rain_, &s = other.rain_;
    // Intervals tell apart only the first three records seen.
    const auto seen = [](const LoggingIntervals& intervals) { return std::min<std::int64_t>(intervals.seen_, 3); };
    return seen(a) == seen(b) && a.latest_ == b.latest_ && a.pending_ == b.pending_ && a.before_ == b.before_ &&
           a.step_ == b.step_ && a.next_ == b.next_ && a.inForce_ == b.inForce_ &&
           r.havePending_ == s.havePending_ && r.pending_.record == s.pending_.record &&
           r.pending_.milliseconds == s.pending_.milliseconds && bits(r.pending_.totalMm) == bits(s.pending_.totalMm) &&
           r.pending_.intervalMinutes == s.pending_.intervalMinutes && bits(r.trusted_) == bits(s.trusted_) &&
           r.previousMilliseconds_ == s.previousMilliseconds_ && r.haveTime_ == s.haveTime_ &&
           waitingRecord_ == other.waitingRecord_ && waitingMilliseconds_ == other.waitingMilliseconds_ &&
           bits(waitingTotal_) == bits(other.waitingTotal_) && bookedInterval_ == other.bookedInterval_;
  }

  // Makes this ledger the one fed the records of `later` too, where `later` was fed them from a
  // fresh start and `fresh` the first of them, and this one those first ones after its own, to
  // stand where `fresh` does (StandsAs). From there `later` booked as this one would: it stands
  // where `later` does, with what it told itself and what `later` told after `fresh`'s part.
  // False, with nothing changed, where the lists kept would need more of later's than it kept.
  bool Continue(const RecordLedger& later, const RecordLedger& fresh) {
    const LoggingIntervals &mine = intervals_, &theirs = later.intervals_, &first = fresh.intervals_;
    const RainLedger &rain = rain_, &laterRain = later.rain_, &freshRain = fresh.rain_;
    RecordLedger joined = later;
    LoggingIntervals& intervals = joined.intervals_;
    if (!JoinedList(mine.changes_, theirs.changes_, first.changeCount_, theirs.changeCount_ - first.changeCount_,
                    LoggingIntervals::kChangesKept, intervals.changes_) ||
        !JoinedList(rain.faults_, laterRain.faults_, freshRain.counts_.Total(),
                    laterRain.counts_.Total() - freshRain.counts_.Total(), RainLedger::kFaultsKept,
                    joined.rain_.faults_))
      return false;
    intervals.seen_ = mine.seen_ + theirs.seen_ - first.seen_;
    intervals.first_ = mine.first_ != 0 ? mine.first_ : theirs.first_;
    intervals.changeCount_ = mine.changeCount_ + theirs.changeCount_ - first.changeCount_;
    RainFaultCounts& counts = joined.rain_.counts_;
    counts.jumps = rain.counts_.jumps + laterRain.counts_.jumps - freshRain.counts_.jumps;
    counts.glitches = rain.counts_.glitches + laterRain.counts_.glitches - freshRain.counts_.glitches;
    counts.resets = rain.counts_.resets + laterRain.counts_.resets - freshRain.counts_.resets;
    *this = std::move(joined);
    return true;
  }

  // The minute as records are ordered: by day, then time of day (before 1899-12-30 a time counts
  // its day back and its time of day forward).
  static std::int64_t MinuteOf(std::int64_t milliseconds) {
    // From the start on, that is the count of whole minutes: one division instead of two.
    if (milliseconds >= 0) [[likely]]
      return milliseconds / kMillisecondsPerMinute;
    const RecordMinute minute = MinuteOfMilliseconds(milliseconds);
    return minute.day * kMinutesADay + minute.minuteOfDay;
  }

 private:
  // Into `joined`: the kept list `mine`, then the `told` entries that `theirs` kept after its first
  // `skipped`, as many as fit in `kept`. False where `theirs` did not keep as many.
  template <typename Entry>
  static bool JoinedList(const std::vector<Entry>& mine, const std::vector<Entry>& theirs, std::int64_t skipped,
                         std::int64_t told, std::size_t kept, std::vector<Entry>& joined) {
    const auto wanted = std::min<std::int64_t>(static_cast<std::int64_t>(kept - mine.size()), told);
    if (skipped + wanted > static_cast<std::int64_t>(theirs.size())) return false;
    joined = mine;
    joined.insert(joined.end(), theirs.begin() + skipped, theirs.begin() + skipped + wanted);
    return true;
  }

  // The waiting record's interval is known: on to the rain ledger, which books the one before.
  template <typename Line>
  void Pass(std::int64_t interval, Line& line) {
    BookedRain rain;
    if (rain_.Next(waitingRecord_, waitingMilliseconds_, waitingTotal_, interval, rain)) [[likely]]
      line(LedgerLine{bookedInterval_, rain});
    bookedInterval_ = interval;
  }

  static constexpr std::int64_t kMinutesADay = 1'440;
  LoggingIntervals intervals_;
  RainLedger rain_;
  // The record whose interval comes with the next.
  std::int64_t waitingRecord_ = 0;
  std::int64_t waitingMilliseconds_ = 0;
  float waitingTotal_ = kMissing;
  std::int64_t bookedInterval_ = 0;  // the interval of the record the rain ledger holds
};

}  // namespace orvandel
