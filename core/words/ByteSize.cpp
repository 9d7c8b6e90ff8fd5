/*
 * Writes byte counts for people, exact and in rounded binary units.
 */
#include "core/words/ByteSize.h"

#include <cstdio>
#include <iterator>

#include "core/words/GroupedNumber.h"

namespace orvandel {

std::string BinarySize(double bytes, const Wording& wording) {
  static constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB"};
  std::size_t unit = 0;
  // Past 999 the next unit is taken, so that a figure never needs four digits.
  while (bytes >= 999.5 && unit + 1 < std::size(kUnits)) {
    // 1000 bytes already moves up a unit and prints as "1.0 KiB"; 999.5 is where "%.0f" could
    // start to show 1000.
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  if (unit == 0) {
    std::snprintf(text, sizeof text, "%.0f B", bytes);
  } else {
    // From 9.95 one decimal could round up to "10.0", so the whole-number form takes over.
    std::snprintf(text, sizeof text, bytes < 9.95 ? "%.1f %s" : "%.0f %s", bytes, kUnits[unit]);
  }
  return wording.Decimal(text);
}

std::string BytesText(std::int64_t bytes, const Wording& wording) {
  const std::string text = Fill(bytes == 1 ? wording.Text("Report", "%1 byte") : wording.Text("Report", "%1 bytes"), {wording.Count(bytes)});
  // The binary size starts at 1024, so 1000 bytes still stands alone.
  return bytes < 1024 ? text : Fill(wording.Text("Report", "%1 (%2)"), {text, BinarySize(static_cast<double>(bytes), wording)});
}

}  // namespace orvandel
