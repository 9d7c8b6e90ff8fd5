#pragma once
// The two kinds of history file. Neither has a header or a magic number: the kind follows from
// the file size and one float in the first record.
//
//   Records36: N records of 36 bytes, then one 28-byte trailer (size = 36 N + 28).
//              Record: stamp (u32 seconds since 1900-01-01 UTC) at 4, probe float at 12.
//              Trailer: 16 bytes kept as they are, record count at 16, first and last stamp.
//   Records56: N records of 56 bytes and nothing else (size = 56 N).
//              Record: DateTime (f64) at 0, probe float at 12, always above 300 in this kind.

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvandel {

enum class HistoryFormat : int { Unrecognised = 0, Records36 = 1, Records56 = 2 };

inline constexpr std::size_t kRecords36Length = 36;
inline constexpr std::size_t kRecords56Length = 56;
inline constexpr std::size_t kTrailerLength = 28;
inline constexpr std::size_t kProbeLength = 36;  // the first bytes read for recognition
inline constexpr std::int64_t kSmallestHistoryFile = 64;

inline constexpr std::size_t kProbeFloatOffset = 12;
inline constexpr float kRecords56ProbeFloor = 300.0f;  // Records56 needs a probe float above it
inline constexpr std::size_t kStampOffset = 4;         // Records36
inline constexpr std::size_t kDateTimeOffset = 0;      // Records56

inline constexpr std::size_t kTrailerCountOffset = 16;
inline constexpr std::size_t kTrailerFirstOffset = 20;
inline constexpr std::size_t kTrailerLastOffset = 24;

using ProbeBlock = std::span<const std::byte, kProbeLength>;

// Recognition from the size and the first 36 bytes. Files under 64 bytes are never history files.
HistoryFormat RecogniseHistoryFormat(std::int64_t size, ProbeBlock probe);

std::size_t RecordLength(HistoryFormat format);
std::int64_t RecordCount(HistoryFormat format, std::int64_t size);

}  // namespace orvandel
