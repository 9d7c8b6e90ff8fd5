/*
 * Works out the bytes a repair must give, or its refusal. Records with a usable date are paired
 * with their minute key, sorted by it and thinned to one a minute, then copied out unchanged. For
 * 36-byte records the stamps of those kept go into a copy of the source's trailer.
 */
#include "support/ReferenceRepair.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/time/DateTimeMilliseconds.h"
#include "core/operations/Messages.h"
#include "core/time/MinuteKey.h"

namespace orvandel::testing {
namespace {

std::uint32_t U32At(std::span<const std::byte> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::to_integer<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return value;
}

void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = std::byte{static_cast<unsigned char>(value >> (8 * i))};
}

// The record is a view into the source, so sorting moves keys and views, not record bytes.
struct Keyed {
  std::string key;
  std::span<const std::byte> record;
};

}  // namespace

Expected ReferenceRepair(std::span<const std::byte> source, bool outputIsSource) {
  if (source.size() < 64) return {Expected::Outcome::Refused, messages::kNoData, {}};
  const HistoryFormat format = ReferenceKind(source);
  if (format == HistoryFormat::Unrecognised) return {Expected::Outcome::Refused, messages::kWrongFormat, {}};
  // Checked last: a source that is too short or of no known kind is refused for that, even when
  // the output names it.
  if (outputIsSource) return {Expected::Outcome::Refused, messages::kRepairOverSource, {}};

  const bool is36 = format == HistoryFormat::Records36;
  const std::size_t length = is36 ? 36 : 56;
  const std::size_t count = is36 ? (source.size() - 28) / 36 : source.size() / 56;
  std::vector<Keyed> kept;
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::byte> record = source.subspan(i * length, length);
    const DateTime time = ReferenceTime(format, record);
    // Tested before the key is made, so MinuteKey is given usable times only.
    if (!IsUsableDateTime(time)) continue;
    kept.push_back({MinuteKey(time), record});
  }
  // Stability matters: unique keeps the first of each equal run, which must be the first in the
  // file. Keys 10:05, 10:00 (a), 10:00 (b) become 10:00 (a), 10:05. Unsorted, unique would miss
  // duplicates that lie apart.
  std::stable_sort(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  kept.erase(std::unique(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) { return a.key == b.key; }),
             kept.end());

  Expected expected{Expected::Outcome::Written, {}, {}};
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  for (const Keyed& record : kept) {
    expected.output.insert(expected.output.end(), record.record.begin(), record.record.end());
    if (!is36) continue;
    const std::uint32_t stamp = U32At(record.record, 4);
    // 0 stands for no stamp yet; if nothing was kept, the trailer gets 0 for count, first and
    // last.
    if (first == 0 || stamp < first) first = stamp;
    last = std::max(last, stamp);
  }
  if (is36) {
    const std::size_t at = expected.output.size();
    const auto trailer = source.subspan(count * 36, 28);
    expected.output.insert(expected.output.end(), trailer.begin(), trailer.end());
    PutU32(expected.output, at + 16, static_cast<std::uint32_t>(kept.size()));
    PutU32(expected.output, at + 20, first);
    PutU32(expected.output, at + 24, last);
  }
  return expected;
}

}  // namespace orvandel::testing
