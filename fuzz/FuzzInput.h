#pragma once
// How a fuzz target reads its input: an 8-byte header of choices, then the bytes of the source
// files. Every input is valid; short ones are padded with zeros.
//
//   byte 0      flags: 1 an output exists beforehand, 2 the output names source 1,
//               4 source 2 is source 1's very path (concatenation),
//               8 the run has no leave to replace an existing output; 16-128 the target's own
//               (see the target)
//   bytes 1-2   year (little-endian u16): below 0x8000 a year of 1880..2079, else -16384..16383
//   bytes 3-4   time-zone bias: u16 % 1681 - 840 minutes (about +-14 hours)
//   bytes 5-6   where the data splits into source 1 and source 2: u16 % (data length + 1)
//   byte 7      the run is asked to stop at this poll of its cancellation check (0: never)
//   bytes 8..   data

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvandel::fuzz {

using Bytes = std::vector<std::byte>;

inline constexpr std::size_t kHeaderLength = 8;

struct FuzzInput {
  bool outputExists = false;
  bool outputNamesSource = false;
  bool sameSource = false;
  bool replaceExisting = true;
  int stopAtPoll = 0;
  std::int32_t year = 0;
  int biasMinutes = 0;
  Bytes source1;
  Bytes source2;  // empty for extraction
};

FuzzInput ParseInput(std::span<const std::byte> data, bool twoSources);

}  // namespace orvandel::fuzz
