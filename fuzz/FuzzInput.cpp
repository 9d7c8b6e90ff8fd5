/*
 * Turns the raw bytes of a fuzz input into the choices and source data of one run. The first eight
 * bytes go into a zeroed header, and the rest is the body, which is shared out between the two
 * sources.
 */
#include "FuzzInput.h"

#include <algorithm>
#include <array>

namespace orvandel::fuzz {
namespace {

std::uint16_t U16(std::span<const std::byte> header, std::size_t offset) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(header[offset]) |
                                    std::to_integer<unsigned>(header[offset + 1]) << 8);
}

// Mostly the years records really fall in; sometimes far outside, where the calendar is odd.
std::int32_t YearOfSelector(std::uint16_t selector) {
  if (selector < 0x8000) return 1880 + selector % 200;
  return static_cast<std::int32_t>(selector & 0x7FFF) - 16384;
}

}  // namespace

FuzzInput ParseInput(std::span<const std::byte> data, bool twoSources) {
  std::array<std::byte, kHeaderLength> header{};
  std::copy_n(data.begin(), std::min(data.size(), kHeaderLength), header.begin());
  // Clamping keeps the offset within the data, so an input of 3 bytes gets an empty body.
  const auto body = data.subspan(std::min(data.size(), kHeaderLength));

  FuzzInput input;
  const auto flags = std::to_integer<unsigned>(header[0]);
  input.outputExists = flags & 1;
  input.outputNamesSource = flags & 2;
  input.sameSource = twoSources && (flags & 4);
  input.replaceExisting = !(flags & 8);
  input.stopAtPoll = std::to_integer<int>(header[7]);
  input.year = YearOfSelector(U16(header, 1));
  input.biasMinutes = U16(header, 3) % 1681 - 840;
  // The + 1 lets source 1 take the whole body and keeps the divisor above zero when the body is
  // empty. With 10 bytes and a value of 25, 25 % 11 gives source 1 three bytes and source 2 seven.
  const std::size_t split =
      twoSources && !input.sameSource ? U16(header, 5) % (body.size() + 1) : body.size();
  input.source1.assign(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(split));
  input.source2.assign(body.begin() + static_cast<std::ptrdiff_t>(split), body.end());
  if (input.sameSource) input.source2 = input.source1;
  return input;
}

}  // namespace orvandel::fuzz
