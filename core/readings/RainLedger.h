#pragma once
// The rain of each record, from the running total the station keeps, in one pass in file order.
// The total is no rain gauge: consoles are swapped, batteries changed, files of two consoles
// joined, and a record may read 0.0 between two of 150 mm. So:
//   - a rise is rain;
//   - a total that falls for one record and is back (or higher) at the next is a glitch: that
//     record's rain is unknown, and the return is no rain;
//   - a fall that stays is a reset of the counter: the new total is the rain since the reset when
//     it is plausible for the record's interval, else no rain is booked;
//   - a rise (or a total after a reset) of kLeastJumpMm or more and above kMostMmPerHour over the
//     record's interval is a jump between two counters, not rain: none is booked;
//   - a missing total is unknown rain, never 0; the next total counts from the last one known;
//   - rain across a gap (more than kGapIntervals intervals since the record before) is booked on
//     the record after it, and marked.
// Each jump, glitch and reset is a fault, told with its time and millimetres.
//
// A fall is only known for a glitch or a reset at the record after it, so the ledger hands each
// record's rain back one record late.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/readings/LoggingIntervals.h"
#include "core/time/DateTimeMilliseconds.h"
#include "core/readings/RecordReadings.h"

namespace orvandel {

// One record as the ledger takes it.
struct RainEntry {
  std::int64_t record = 0;           // its number in the file, for the faults
  std::int64_t milliseconds = 0;     // local standard time, since 1899-12-30 00:00
  float totalMm = kMissing;          // the running total; NaN: missing
  std::int64_t intervalMinutes = 0;  // the logging interval in force there; 0: unknown
};

// What the ledger books for a record.
struct BookedRain {
  float mm = kMissing;     // the rain since the record before; NaN: unknown
  bool acrossGap = false;  // the rain of a gap before the record, booked on it
};

enum class RainFaultKind { Jump, Glitch, Reset };

struct RainFault {
  RainFaultKind kind = RainFaultKind::Jump;
  std::int64_t record = 0;
  std::int64_t milliseconds = 0;
  float beforeMm = 0.0f;  // the last total trusted before the record
  float atMm = 0.0f;      // the record's total
  float bookedMm = 0.0f;  // the rain booked on the record: a plausible reset's new total, else 0
  // How far the total moved.
  float Millimetres() const { return atMm > beforeMm ? atMm - beforeMm : beforeMm - atMm; }
};

struct RainFaultCounts {
  std::int64_t jumps = 0;
  std::int64_t glitches = 0;
  std::int64_t resets = 0;
  std::int64_t Total() const { return jumps + glitches + resets; }
};

class RainLedger {
 public:
  // The heaviest rain a gauge reports, and the least rise that can be a jump at all: 19 mm in a
  // minute's record is booked as a cloudburst, 108.8 mm within an hour is two counters joined.
  static constexpr double kMostMmPerHour = 250.0;
  static constexpr float kLeastJumpMm = 20.0f;
  static constexpr std::size_t kFaultsKept = 1'000;

  // Whether a rise over an interval (0: unknown) is more than any gauge reports.
  static bool IsJump(float riseMm, std::int64_t intervalMinutes) {
    return riseMm >= kLeastJumpMm && riseMm > kMostMmPerHour * static_cast<double>(intervalMinutes) / 60.0;
  }

  // Feeds the next record, in file order; hands back the rain of the record fed before it, if any.
  std::optional<BookedRain> Add(const RainEntry& entry) {
    if (!pending_) [[unlikely]] {
      pending_ = entry;
      return std::nullopt;
    }
    const BookedRain booked = Book(&entry);
    pending_ = entry;
    return booked;
  }
  // The rain of the last record fed, if any; a fall there counts as a reset.
  std::optional<BookedRain> Finish() {
    if (!pending_) return std::nullopt;
    const BookedRain booked = Book(nullptr);
    pending_.reset();
    return booked;
  }

  // The faults in file order, at most kFaultsKept; Counts() counts them all.
  const std::vector<RainFault>& Faults() const { return faults_; }
  const RainFaultCounts& Counts() const { return counts_; }

 private:
  // The pending record's rain, with the record after it (none at the end) to look ahead to.
  BookedRain Book(const RainEntry* next) {
    const RainEntry& entry = *pending_;
    BookedRain booked;
    booked.acrossGap = haveTime_ && entry.intervalMinutes > 0 &&
                       entry.milliseconds - previousMilliseconds_ >
                           kGapIntervals * entry.intervalMinutes * kMillisecondsPerMinute;
    previousMilliseconds_ = entry.milliseconds;
    haveTime_ = true;
    const float total = entry.totalMm;
    if (total == trusted_) [[likely]] {
      booked.mm = 0.0f;
    } else if (total > trusted_) {
      booked.mm = Rise(entry);
    } else if (total < trusted_) {
      booked.mm = Fall(entry, next);
    } else if (!IsMissing(total)) {
      trusted_ = total;  // the first total known: the rain before it is not in the file
    }
    return booked;
  }
  float Rise(const RainEntry& entry);
  float Fall(const RainEntry& entry, const RainEntry* next);
  void Note(RainFaultKind kind, const RainEntry& entry, float booked);

  std::optional<RainEntry> pending_;
  float trusted_ = kMissing;  // the last total counted from; NaN until the first
  std::int64_t previousMilliseconds_ = 0;
  bool haveTime_ = false;
  std::vector<RainFault> faults_;
  RainFaultCounts counts_;
};

}  // namespace orvandel
