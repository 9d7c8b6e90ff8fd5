/*
 * Works out, from whole files held in memory, what an extract or a concat must give: a refusal
 * text, a time error or the exact output bytes. Both operations first settle the kind with
 * ReferenceKind, then cut the file into record views and copy chosen records to the output
 * unchanged. For 36-byte records they gather a stamp range on the way and close with the source's
 * trailer, its count and range rewritten. A TimeError on the way discards the output collected so
 * far.
 */
#include "support/Reference.h"

#include <bit>
#include <cstring>
#include <optional>
#include <string>

#include "core/time/CalendarYear.h"
#include "core/Errors.h"
#include "core/operations/Messages.h"
#include "core/time/MinuteKey.h"
#include "core/time/UnixTime.h"

namespace orvandel::testing {
namespace {

// Builds the value lowest byte first whatever the host's byte order: bytes 01 02 00 00 give 513.
// The caller makes sure that four bytes are there.
std::uint32_t U32At(std::span<const std::byte> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::to_integer<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return value;
}

void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    bytes[offset + i] = std::byte{static_cast<unsigned char>(value >> (8 * i))};
}

// Records of a file of a known kind, in file order.
std::vector<std::span<const std::byte>> RecordsOf(std::span<const std::byte> file, HistoryFormat format) {
  // Anything but Records36 is cut as 56-byte records, so the kind must be settled before. The
  // spans point into the file's bytes, which must outlive them.
  const std::size_t length = format == HistoryFormat::Records36 ? 36 : 56;
  // The 28 trailer bytes come off before the division: 100 bytes hold (100 - 28) / 36 = 2 records.
  const std::size_t count = format == HistoryFormat::Records36 ? (file.size() - 28) / 36 : file.size() / 56;
  std::vector<std::span<const std::byte>> records;
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) records.emplace_back(file.data() + i * length, length);
  return records;
}

// first: the smallest stamp, 0 meaning none yet; last: the largest.
struct Range {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  void Add(std::uint32_t stamp) {
    // Without the test for 0 no stamp could be smaller than the starting value, and first would
    // never move.
    if (first == 0 || stamp < first) first = stamp;
    if (stamp > last) last = stamp;
  }
};

void AppendTrailer(Bytes& output, std::span<const std::byte> source, std::size_t recordCount,
                   std::size_t written, Range range) {
  // Taken before the insert, so that the offsets below count from the trailer's start. The
  // trailer's first 16 bytes stay as the source has them.
  const std::size_t at = output.size();
  output.insert(output.end(), source.begin() + static_cast<std::ptrdiff_t>(recordCount * 36),
                source.begin() + static_cast<std::ptrdiff_t>(recordCount * 36 + 28));
  PutU32(output, at + 16, static_cast<std::uint32_t>(written));
  PutU32(output, at + 20, range.first);
  PutU32(output, at + 24, range.last);
}

Expected Refused(std::string_view text) { return {Expected::Outcome::Refused, text, {}}; }

}  // namespace

HistoryFormat ReferenceKind(std::span<const std::byte> file) {
  // 64 bytes are one 36-byte record and its trailer; the check also makes the read at offset 12
  // valid.
  if (file.size() < 64) return HistoryFormat::Unrecognised;
  const float probe = std::bit_cast<float>(U32At(file, 12));
  // The size alone can fit both kinds: 280 bytes are 5 records of 56, or 7 of 36 and a trailer.
  // The probe decides, so this test comes first.
  if (probe > 300.0f && file.size() % 56 == 0) return HistoryFormat::Records56;
  if ((file.size() - 28) % 36 == 0) return HistoryFormat::Records36;
  return HistoryFormat::Unrecognised;
}

DateTime ReferenceTime(HistoryFormat format, std::span<const std::byte> record) {
  if (format == HistoryFormat::Records36) return SecondsToLocalDateTime(U32At(record, 4));
  // The low word is stored first. The high word is widened before the shift, since a 32-bit value
  // cannot be shifted by 32.
  const std::uint64_t bits = U32At(record, 0) | std::uint64_t{U32At(record, 4)} << 32;
  return std::bit_cast<double>(bits);
}

Expected ReferenceExtract(std::span<const std::byte> source, std::int32_t year) {
  if (source.size() < 64) return Refused(messages::kNoData);
  const HistoryFormat format = ReferenceKind(source);
  if (format == HistoryFormat::Unrecognised) return Refused(messages::kWrongFormat);
  const auto records = RecordsOf(source, format);
  Expected expected{Expected::Outcome::Written, {}, {}};
  std::size_t written = 0;
  Range range;
  try {
    for (const auto record : records) {
      // A year without records is still Written: nothing for the 56-byte kind, a bare trailer with
      // count and range 0 for the other.
      if (YearOf(ReferenceTime(format, record)) != year) continue;
      expected.output.insert(expected.output.end(), record.begin(), record.end());
      ++written;
      if (format == HistoryFormat::Records36) range.Add(U32At(record, 4));
    }
  } catch (const TimeError&) {
    return {Expected::Outcome::TimeError, {}, {}};
  }
  if (format == HistoryFormat::Records36)
    AppendTrailer(expected.output, source, records.size(), written, range);
  return expected;
}

Expected ReferenceConcat(std::span<const std::byte> source1, std::span<const std::byte> source2) {
  const HistoryFormat format = ReferenceKind(source1);
  if (format == HistoryFormat::Unrecognised) return Refused(messages::kCouldNotOpenFile1);
  if (ReferenceKind(source2) == HistoryFormat::Unrecognised) return Refused(messages::kCouldNotOpenFile2);
  if (ReferenceKind(source2) != format) return Refused(messages::kNotCompatible);

  const auto records1 = RecordsOf(source1, format);
  const auto records2 = RecordsOf(source2, format);
  const bool is36 = format == HistoryFormat::Records36;
  Expected expected{Expected::Outcome::Written, {}, {}};
  // Each slot holds the next unwritten record of its source and is refilled only once emptied, so
  // a round writes one record and compares the two heads.
  std::size_t i = 0, j = 0, written = 0;
  std::optional<std::span<const std::byte>> slot1, slot2;
  Range range;
  const auto write = [&](std::optional<std::span<const std::byte>>& slot) {
    expected.output.insert(expected.output.end(), slot->begin(), slot->end());
    ++written;
    slot.reset();
  };
  try {
    while (i < records1.size() || j < records2.size() || slot1 || slot2) {
      if (!slot1 && i < records1.size()) {
        slot1 = records1[i++];
        // Counted on loading, not on writing, so a record dropped below as a duplicate still
        // widens the trailer's range.
        if (is36) range.Add(U32At(*slot1, 4));
      }
      if (!slot2 && j < records2.size()) {
        slot2 = records2[j++];
        if (is36) range.Add(U32At(*slot2, 4));
      }
      if (slot1 && slot2) {
        const std::string key1 = MinuteKey(ReferenceTime(format, *slot1));
        const std::string key2 = MinuteKey(ReferenceTime(format, *slot2));
        if (key1 == key2) {
          // On the same minute the first source wins. With 10:00, 10:05 against 10:00, 10:10 the
          // output is 10:00 from source 1, 10:05, 10:10.
          write(slot1);
          slot2.reset();
        } else {
          write(key1 < key2 ? slot1 : slot2);
        }
      } else {
        // With one source used up the rest is copied without working out its times, so a bad time
        // there raises no TimeError.
        write(slot1 ? slot1 : slot2);
      }
    }
  } catch (const TimeError&) {
    return {Expected::Outcome::TimeError, {}, {}};
  }
  if (is36) AppendTrailer(expected.output, source1, records1.size(), written, range);
  return expected;
}

}  // namespace orvandel::testing
