/*
 * Copies 32- and 64-bit values between byte spans and native variables, passing each through one
 * swap helper that changes nothing on a little-endian machine. Offsets count bytes and need no
 * alignment, because memcpy does the copying. Nothing here checks bounds: the caller must ensure
 * that the offset plus 4 or 8 bytes stays within the span.
 */
#pragma once
// Little-endian loads and stores: every multi-byte value in a history file is little-endian.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace orvandel {

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "mixed-endian machines are not supported");

namespace detail {
// On a big-endian machine 0x11223344 becomes 0x44332211. The same reversal serves loads and
// stores.
template <typename T>
T FromLittleEndian(T value) {
  if constexpr (std::endian::native == std::endian::big) {
    auto bytes = std::bit_cast<std::array<std::byte, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<T>(bytes);
  }
  return value;
}
}  // namespace detail

inline std::uint32_t LoadU32(std::span<const std::byte> bytes, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return detail::FromLittleEndian(value);
}

inline void StoreU32(std::span<std::byte> bytes, std::size_t offset, std::uint32_t value) {
  value = detail::FromLittleEndian(value);  // the swap is its own inverse
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

inline float LoadF32(std::span<const std::byte> bytes, std::size_t offset) {
  return std::bit_cast<float>(LoadU32(bytes, offset));
}

inline double LoadF64(std::span<const std::byte> bytes, std::size_t offset) {
  std::uint64_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return std::bit_cast<double>(detail::FromLittleEndian(value));
}

// The swap is done on the integer bits, since a reversed pattern held in a double might be a NaN
// whose bits change when copied.
inline void StoreF64(std::span<std::byte> bytes, std::size_t offset, double value) {
  const std::uint64_t stored = detail::FromLittleEndian(std::bit_cast<std::uint64_t>(value));
  std::memcpy(bytes.data() + offset, &stored, sizeof stored);
}

}  // namespace orvandel
