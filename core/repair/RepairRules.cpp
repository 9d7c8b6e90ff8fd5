/*
 * Decides the fate of one record under a repair's options and writes its moved time back. Judging
 * leaves the bytes alone: the time is read, moved by the first matching span, then held against
 * the span kept and, last, the filters. ApplyShift repeats the same arithmetic on the stored time,
 * so it runs once per record, after judging.
 */
#include "core/repair/RepairRules.h"

#include "core/format/ByteOrder.h"
#include "core/time/DateTimeMilliseconds.h"

namespace orvandel {
namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr double kMinutesPerDay = 1440.0;

// A Records36 stamp moved by whole minutes; nothing when it leaves the 32-bit field.
std::optional<std::uint32_t> ShiftedStamp(std::uint32_t stamp, std::int64_t minutes) {
  // Summed in 64 bits so that leaving the field shows: stamp 30 moved by -1 minute gives -30,
  // hence nothing.
  const std::int64_t moved = static_cast<std::int64_t>(stamp) + minutes * kSecondsPerMinute;
  if (moved < 0 || moved > std::int64_t{UINT32_MAX}) return std::nullopt;
  return static_cast<std::uint32_t>(moved);
}

DateTime ShiftedDateTime(DateTime t, std::int64_t minutes) {
  // The time counts days, so 90 minutes add 0.0625.
  return t + static_cast<double>(minutes) / kMinutesPerDay;
}

}  // namespace

// Options are held by reference and judgements point into their shifts, so they must outlive both;
// plain_ is settled here once.
RepairRules::RepairRules(HistoryFormat format, const RepairOptions& options)
    : format_(format),
      length_(RecordLength(format)),
      options_(options),
      plain_(options.shifts.empty() && !options.keepFromMilliseconds && !options.keepUntilMilliseconds &&
             options.filters.empty()) {}

const TimeShift* RepairRules::ShiftOf(std::int64_t milliseconds) const {
  for (const TimeShift& shift : options_.shifts) {
    // The end is exclusive, so of two adjoining spans only the later takes a record on their
    // border.
    if (milliseconds >= shift.fromMilliseconds && milliseconds < shift.toMilliseconds) return &shift;
  }
  return nullptr;
}

Judgement RepairRules::JudgeByOptions(std::span<const std::byte> record) const {
  Judgement judgement;
  if (format_ == HistoryFormat::Records36) {
    const std::uint32_t stamp = RecordStamp(record);
    judgement.readMilliseconds = clock_.Milliseconds<HistoryFormat::Records36>(record);
    judgement.milliseconds = judgement.readMilliseconds;
    if ((judgement.shift = ShiftOf(judgement.readMilliseconds))) {
      const std::optional<std::uint32_t> moved = ShiftedStamp(stamp, judgement.shift->minutes);
      if (!moved) {
        judgement.fate = Fate::NotADate;
        return judgement;
      }
      // The stamps differ by seconds: 5 minutes on adds 300 * 1000 milliseconds.
      judgement.milliseconds =
          judgement.readMilliseconds + (static_cast<std::int64_t>(*moved) - stamp) * 1000;
    }
  } else {
    const DateTime t = LoadF64(record, kDateTimeOffset);
    if (!IsUsableDateTime(t)) {
      judgement.fate = Fate::NotADate;
      return judgement;
    }
    judgement.readMilliseconds = DateTimeToMilliseconds(t);
    judgement.milliseconds = judgement.readMilliseconds;
    if ((judgement.shift = ShiftOf(judgement.readMilliseconds))) {
      const DateTime moved = ShiftedDateTime(t, judgement.shift->minutes);
      if (!IsUsableDateTime(moved)) {
        judgement.fate = Fate::NotADate;
        return judgement;
      }
      judgement.milliseconds = DateTimeToMilliseconds(moved);
    }
  }
  if (options_.keepFromMilliseconds && judgement.milliseconds < *options_.keepFromMilliseconds) {
    judgement.fate = Fate::Before;
  } else if (options_.keepUntilMilliseconds && judgement.milliseconds >= *options_.keepUntilMilliseconds) {
    judgement.fate = Fate::After;
  } else {
    // The first filter to drop a record gets the count. The bytes it sees still hold the unshifted
    // time; the shifted one is the argument.
    for (std::size_t i = 0; i < options_.filters.size(); ++i) {
      if (options_.filters[i].drops(record, judgement.milliseconds)) {
        judgement.fate = Fate::Filtered;
        judgement.filter = i;
        break;
      }
    }
  }
  return judgement;
}

void RepairRules::ApplyShift(std::span<std::byte> record, const Judgement& judgement) const {
  if (!judgement.shift) return;
  if (format_ == HistoryFormat::Records36) {
    // Has a value only because a kept judgement of this same record already found the moved stamp
    // in range.
    StoreU32(record, kStampOffset, *ShiftedStamp(RecordStamp(record), judgement.shift->minutes));
  } else {
    StoreF64(record, kDateTimeOffset, ShiftedDateTime(LoadF64(record, kDateTimeOffset), judgement.shift->minutes));
  }
}

}  // namespace orvandel
