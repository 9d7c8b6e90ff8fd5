#include "core/Errors.h"

#include <charconv>

namespace orvandel {
namespace {

// The shortest text that reads back as the same double: "1.5e+300", "nan", "-inf".
std::string Compact(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace

TimeError::TimeError(double value)
    : HistoryError("Invalid record time: " + Compact(value) + " is not a date"), value_(value) {}

TimeError::TimeError(const std::string& file, std::int64_t record, double value)
    : HistoryError("Invalid record time in " + file + ", record " + std::to_string(record) + ": " +
                   Compact(value) + " is not a date"),
      value_(value) {}

}  // namespace orvandel
